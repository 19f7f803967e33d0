// The browser build's start-up, run before main (linked with --pre-js):
//   - the program's arguments: the data dir, then those of the page's address (?args=...);
//   - the data dir /data mounted on the page's IndexedDB and read back from it before main, so
//     that saved progress is there when the store opens; Module.persistSavedFiles() copies it
//     back after each save (the store calls it), one copy at a time;
//   - the loading bar's progress (Module.onLoadProgress, set by the page).
// Sound starts with the first touch or key: emscripten's OpenAL resumes its Web Audio context then.
var tumbleDataDir = '/data';

Module['arguments'] = (function () {
  var args = ['--data-dir', tumbleDataDir];
  if (typeof location !== 'undefined') {
    var extra = new URLSearchParams(location.search).get('args');
    if (extra) args = args.concat(extra.split(' ').filter(function (a) { return a.length > 0; }));
  }
  return args;
})();

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Module['FS'] = FS;  // for the page's tests, which read the trace a run writes
  FS.mkdir(tumbleDataDir);
  FS.mount(IDBFS, {}, tumbleDataDir);
  addRunDependency('tumble-saves');
  FS.syncfs(true, function (err) {
    if (err) console.warn('tumbleorb: saved progress could not be read: ' + err);
    removeRunDependency('tumble-saves');
  });
});

(function () {
  var copying = false;
  var again = false;
  function copy() {
    copying = true;
    again = false;
    FS.syncfs(false, function (err) {
      if (err) console.warn('tumbleorb: progress could not be saved: ' + err);
      copying = false;
      if (again) copy();
    });
  }
  Module['persistSavedFiles'] = function () {
    if (copying) {
      again = true;  // what is written meanwhile goes in the next copy
    } else {
      copy();
    }
  };
})();

Module['setStatus'] = function (text) {
  // emscripten reports "Downloading data... (loaded/total)" while the files arrive.
  var m = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(text || '');
  if (m && Module['onLoadProgress']) Module['onLoadProgress'](parseInt(m[1], 10) / parseInt(m[3], 10));
};
