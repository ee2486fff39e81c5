// Runs in the page before the game starts (linked with --pre-js): the saved game's folder is
// read back from IndexedDB before main(), and kept there when the game asks
// (Module.canopySavedGame.flush); the game's lines go to the console, errors as errors; the
// safe area is measured for the interface.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('canopy-saved-game');
  FS.syncfs(true, function (error) {
    if (error) console.error('canopy: the saved game could not be read from the browser: ' + error);
    removeRunDependency('canopy-saved-game');
  });
});

Module['print'] = function (line) {
  console.log(line);
};
Module['printErr'] = function (line) {
  (line.startsWith('[error]') ? console.error : console.warn)(line);
};

Module['canopySavedGame'] = {
  flushing: false,
  again: false,
  stamp: 0,
  // One IndexedDB transaction holds the folder as it is between two frames, so what reaches
  // the browser is always whole commits; a flush asked for during one follows it.
  flush: function () {
    if (this.flushing) {
      this.again = true;
      return;
    }
    this.flushing = true;
    this.stampNewer('/data/settings.db');
    var self = this;
    FS.syncfs(false, function (error) {
      self.flushing = false;
      if (error) console.error('canopy: the saved game could not be kept in the browser: ' + error);
      if (self.again) {
        self.again = false;
        self.flush();
      }
    });
  },
  // IDBFS copies a file whose time differs from that of its copy; two commits within one
  // millisecond would share a time, so each flush gives the file a later one than the last.
  stampNewer: function (path) {
    var time;
    try {
      time = FS.stat(path).mtime.getTime();
    } catch (e) {
      return;
    }
    if (time <= this.stamp) {
      time = this.stamp + 1;
      FS.utime(path, time, time);
    }
    this.stamp = time;
  },
};
addEventListener('pagehide', function () {
  Module['canopySavedGame'].flush();
});

// The safe area, in canvas pixels, as CSS reports it on an element padded by it.
Module['canopySafeArea'] = function () {
  var probe = document.getElementById('canopy-safe-area');
  if (!probe) {
    probe = document.createElement('div');
    probe.id = 'canopy-safe-area';
    probe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;' +
      'padding:env(safe-area-inset-top) env(safe-area-inset-right) ' +
      'env(safe-area-inset-bottom) env(safe-area-inset-left)';
    document.body.appendChild(probe);
  }
  var style = getComputedStyle(probe);
  var ratio = window.devicePixelRatio || 1;
  return [style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom].map(
    function (value) { return (parseFloat(value) || 0) * ratio; });
};
