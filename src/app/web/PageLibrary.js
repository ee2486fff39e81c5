// The page's side of WebPage.hpp: plain functions the game calls, each a few lines over the
// browser's own interfaces. Linked with --js-library.
mergeInto(LibraryManager.library, {
  // SDL's Web Audio output calls these from its own JavaScript: the sound starts on the first
  // touch or key (browsers allow none before), and the device callback is called through the
  // function table.
  canopy_page_query__deps: ['$autoResumeAudioContext', '$dynCall'],
  canopy_page_query: function () {
    var lines = [];
    new URLSearchParams(location.search).forEach(function (value, key) {
      lines.push('--' + key);
      if (value !== '') lines.push(value);
    });
    return allocateUTF8(lines.join('\n'));
  },
  canopy_flush_saved_game: function () {
    Module['canopySavedGame'].flush();
  },
  canopy_flushing_saved_game: function () {
    return Module['canopySavedGame'].flushing ? 1 : 0;
  },
  canopy_page_hidden: function () {
    return document.hidden ? 1 : 0;
  },
  canopy_safe_area: function (out) {
    var insets = Module['canopySafeArea']();
    for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = insets[i];
  },
  canopy_mark_timeline: function (name) {
    performance.mark(UTF8ToString(name));
  },
  canopy_report_exit: function (status) {
    Module['canopyExit'] = status;
    if (Module['onCanopyExit']) Module['onCanopyExit'](status);
  },
});
