// The page's service worker (sw.js): after one visit the page loads, and
// plans, with no network. A new version is taken as soon as one is served;
// the bar says so, and the next load shows it. A page opened from the disk
// (file://) has no service worker, and needs none.
'use strict';

window.VortellRooms = window.VortellRooms || {};

window.VortellRooms.worker = (() => {
  function register(say) {
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(window.location.protocol)) return;
    const hadWorker = navigator.serviceWorker.controller !== null;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (hadWorker) say('A new version of Vortell is ready: it starts when the page is loaded again.');
    });
    // After the page has loaded: the worker's own fetches wait their turn.
    const registerWorker = () => navigator.serviceWorker.register('sw.js').catch(() => {});
    if (document.readyState === 'complete') registerWorker();
    else window.addEventListener('load', registerWorker, { once: true });
  }
  return { register };
})();
