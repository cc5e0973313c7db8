// RugFrame is where the rug stands on the screen: its own coordinates, in
// inches, put its top-left corner at (kRugLeft, kRugTop), and the viewport
// draws that corner at pixel (kRugLeftPixel, kRugTopPixel), the rug's whole
// length over kRugLengthPixels pixel rows. The weft layout, the picture's
// outline and the viewport's mapping all stand on these.
#pragma once

namespace vortell {

inline constexpr float kRugLeft = 200;          // rug x of the left edge
inline constexpr float kRugTop = 30;            // rug y of the top edge
inline constexpr float kRugLeftPixel = 300;     // the pixel column kRugLeft maps to
inline constexpr float kRugTopPixel = 30;       // the pixel row kRugTop maps to
inline constexpr float kRugLengthPixels = 300;  // the pixel rows the rug's length spans

}  // namespace vortell
