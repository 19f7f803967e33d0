// The browser's features that the engine's platform code calls (linked with --js-library). In the
// node build the same functions find no navigator and do nothing.
mergeInto(LibraryManager.library, {
  // Buzzes the phone for `ms` milliseconds (0 stops a buzz); answers whether the browser took it.
  tumble_vibrate: function (ms) {
    if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return 0;
    try {
      return navigator.vibrate(ms) ? 1 : 0;
    } catch (e) {
      return 0;
    }
  },
  // Opens a page (an address the engine checked) in a new tab, without a way back to this page.
  tumble_open_page: function (urlPtr) {
    if (typeof window === 'undefined') return;
    window.open(UTF8ToString(urlPtr), '_blank', 'noopener,noreferrer');
  },
  // Shares a text: the system's share sheet where the browser has the Web Share API, otherwise
  // the clipboard. Answers whether either was there to ask (both finish later, on their own).
  tumble_share: function (textPtr) {
    if (typeof navigator === 'undefined') return 0;
    var text = UTF8ToString(textPtr);
    if (typeof navigator.share === 'function') {
      navigator.share({ text: text }).catch(function () {});
      return 1;
    }
    if (navigator.clipboard && typeof navigator.clipboard.writeText === 'function') {
      navigator.clipboard.writeText(text).catch(function () {});
      return 1;
    }
    return 0;
  },
});
