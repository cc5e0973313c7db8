/* The yardstick for a whole headless run of a dense design: a plain C
 * program that reads the design file of the working directory, computes the
 * same strip schedule, longest strip and segment halving, lays the same weft
 * pick by pick and fills the same 640 by 480 framebuffer, with no window, no
 * text, no checks and no prompts. It prints the strip count and a checksum
 * of the pixels so that the work cannot be left out.
 *
 * Intermediates are long double, as the program's are on x86-64. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { W = 640, H = 480, MAXSEG = 500 };

static unsigned char pixels[W * H];
static float sizes[2 * MAXSEG + 1];
static float colors[2 * MAXSEG + 1];

/* The numbers of the file, whatever separates them; labels are skipped by
 * reading every other line. */
static int readDesign(float *values, int maxValues) {
  FILE *in = fopen("vortell.txt", "rb");
  if (in == NULL) return -1;
  static char line[65536];
  int n = 0, lineNo = 0;
  while (fgets(line, sizeof line, in) != NULL) {
    if (lineNo++ % 2 == 0) continue;
    for (char *p = strtok(line, " ,\r\n"); p != NULL && n < maxValues; p = strtok(NULL, " ,\r\n"))
      values[n++] = strtof(p, NULL);
  }
  fclose(in);
  return n;
}

static float grow(float first, float increment, float previous) {
  return (float)((long double)first * increment / 100 + previous);
}

static int whole(float v) { return (int)nearbyintf(v); }

static long double scale;
static float mapX(float x) { return (float)(scale * (float)((long double)x - 200) + 300); }
static float mapY(float y) { return (float)(scale * (float)((long double)y - 30) + 30); }

static void fill(float x1, float y1, float x2, float y2, float color) {
  int a = whole(mapX(x1)), b = whole(mapX(x2)), top = whole(mapY(y2)), bottom = whole(mapY(y1));
  int left = a < b ? a : b, right = a < b ? b : a;
  if (top > bottom) { int t = top; top = bottom; bottom = t; }
  if (right < 0 || left >= W || bottom < 0 || top >= H) return;
  if (left < 0) left = 0;
  if (right >= W) right = W - 1;
  if (top < 0) top = 0;
  if (bottom >= H) bottom = H - 1;
  int c = whole(color);
  for (int y = top; y <= bottom; ++y) memset(pixels + y * W + left, c & 15, (size_t)(right - left + 1));
}

int main(void) {
  static float v[8 + 2 * MAXSEG];
  if (readDesign(v, 8 + 2 * MAXSEG) < 6) return 1;
  const float width = v[0], length = v[1], ppi = v[2], stripWidth = v[3], ratio = v[4];
  int count = (int)v[5];
  for (int k = 1; k <= count; ++k) {
    sizes[k] = v[5 + k];
    colors[k] = v[5 + count + k];
  }
  const float increment = v[6 + 2 * count];

  /* The strip schedule. */
  const float first = (float)((long double)ratio * width);
  const float total = (float)((long double)width * ppi * length);
  float strip = first, woven = first, n = 2;
  for (;;) {
    strip = grow(first, increment, strip);
    woven = (float)((long double)woven + strip);
    if (!(woven < total)) break;
    n = n + 1;
  }
  const float thickness = (float)(1.0L / ppi);
  const float banner = (float)((long double)stripWidth * n);

  /* The longest strip and the halving. */
  float longest = first;
  if (increment != 0) {
    float laid = 0;
    for (float pass = 1; pass <= 9999; pass = pass + 1) {
      longest = grow(first, increment, longest);
      laid = (float)((long double)laid + longest);
      if ((long double)width * length / thickness < laid) break;
    }
  }
  for (;;) {
    int fits = 1;
    for (int k = 1; k <= count; ++k)
      if ((long double)sizes[k] * longest / 100 > width) fits = 0;
    if (fits || count * 2 > MAXSEG) break;
    for (int k = count; k >= 1; --k) {
      sizes[2 * k - 1] = sizes[2 * k] = sizes[k] / 2;
      colors[2 * k - 1] = colors[2 * k] = colors[k];
    }
    count *= 2;
  }

  /* The picture: clear, outline, weft. */
  memset(pixels, 0, sizeof pixels);
  const float right = (float)(200 + (long double)width), bottomEdge = (float)((long double)length + 30);
  scale = 300 / ((long double)bottomEdge - 30);
  fill(200, 30, right, 30, 15);
  fill(right, 30, right, bottomEdge, 15);
  fill(200, bottomEdge, right, bottomEdge, 15);
  fill(200, 30, 200, bottomEdge, 15);
  float stripLength = first, penX = 200, pickBottom = bottomEdge;
  int segment = 0, leftToRight = 1;
  for (;;) {
    if (segment == count) {
      stripLength = grow(first, increment, stripLength);
      segment = 1;
    } else {
      ++segment;
    }
    const long double piece = (long double)sizes[segment] * stripLength / 100;
    const float color = colors[segment];
    const float pickTop = (float)((long double)pickBottom - thickness);
    if (leftToRight) {
      if (piece + penX > right) {
        fill(penX, pickBottom, right, pickTop, color);
        const float carry = (float)(piece - ((long double)right - penX));
        if ((long double)pickBottom - thickness < 30) break;
        pickBottom = pickTop;
        penX = right;
        const float end = (float)((long double)penX - carry);
        fill(penX, pickBottom, end, (float)((long double)pickBottom - thickness), color);
        penX = end;
        leftToRight = 0;
      } else {
        const float end = (float)(piece + penX);
        fill(penX, pickBottom, end, pickTop, color);
        penX = end;
      }
    } else {
      if ((long double)penX - piece < 200) {
        fill(penX, pickBottom, 200, pickTop, color);
        const float carry = (float)(piece - ((long double)penX - 200));
        if ((long double)pickBottom - thickness < 30) break;
        pickBottom = pickTop;
        penX = 200;
        const float end = (float)((long double)penX + carry);
        fill(penX, pickBottom, end, (float)((long double)pickBottom - thickness), color);
        penX = end;
        leftToRight = 1;
      } else {
        const float end = (float)((long double)penX - piece);
        fill(penX, pickBottom, end, pickTop, color);
        penX = end;
      }
    }
  }
  unsigned long sum = 0;
  for (int i = 0; i < W * H; ++i) sum = sum * 31 + pixels[i];
  printf("%g strips, banner %g, checksum %lx\n", n, banner, sum);
  return 0;
}
