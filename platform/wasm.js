// The host side of platform/wasm.cpp, linked into the module's JavaScript
// (emcc --js-library). Input comes one of two ways:
//
// - Module.ring, a SharedArrayBuffer that the host fills from another thread
//   (web/src/ring.mjs writes it): the Node program and cross-origin-isolated
//   pages. A read waits on it with Atomics.wait, a look is two loads.
// - Module.input in the Asyncify build, for pages without isolation, where
//   no memory is shared: a read awaits the host's next message, a look
//   lets the worker's event loop run once so that a message can arrive, and
//   a wait awaits a message or the end of its time.
//
// The ring: four 32-bit words, then the bytes.
//   [0] bytes written so far   [1] bytes read so far   (both wrap at 2^32)
//   [2] changes: one more after each write and at the end   [3] 1 once input has ended
// Output goes to Module.output(bytes), a Uint8Array view that is valid only during the call.
mergeInto(LibraryManager.library, {
#if ASYNCIFY
  Host_Read: function(buffer, room) {
    return Asyncify.handleAsync(function() {
      return Module.input.read(room).then(function(bytes) {
        HEAPU8.set(bytes, buffer);
        return bytes.length;
      });
    });
  },

  Host_Input_Waiting: function() {
    return Asyncify.handleAsync(function() { return Module.input.waiting(); });
  },

  // A wait that a message ends early.
  Host_Wait_Input: function(milliseconds) {
    return Asyncify.handleAsync(function() { return Module.input.wait(milliseconds); });
  },
#else
  Host_Read: function(buffer, room) {
    var words = new Int32Array(Module.ring, 0, 4);
    var bytes = new Uint8Array(Module.ring, 16);
    for (;;) {
      // The change count first: whatever changes after it wakes the wait.
      var changes = Atomics.load(words, 2);
      var ended = Atomics.load(words, 3);
      var read = Atomics.load(words, 1);
      var count = Math.min((Atomics.load(words, 0) - read) >>> 0, room);
      if (count > 0) {
        for (var i = 0; i < count; ++i) HEAPU8[buffer + i] = bytes[((read + i) >>> 0) % bytes.length];
        Atomics.store(words, 1, read + count);
        Atomics.notify(words, 1);
        return count;
      }
      if (ended) return 0;
      Atomics.wait(words, 2, changes);
    }
  },

  Host_Input_Waiting: function() {
    var words = new Int32Array(Module.ring, 0, 4);
    return Atomics.load(words, 3) || Atomics.load(words, 0) !== Atomics.load(words, 1) ? 1 : 0;
  },

  Host_Wait_Input: function(milliseconds) {
    var words = new Int32Array(Module.ring, 0, 4);
    var changes = Atomics.load(words, 2);
    if (Atomics.load(words, 3) || Atomics.load(words, 0) !== Atomics.load(words, 1)) return 1;
    Atomics.wait(words, 2, changes, milliseconds);
    return Atomics.load(words, 3) || Atomics.load(words, 0) !== Atomics.load(words, 1) ? 1 : 0;
  },
#endif

  Host_Write: function(data, length) {
    Module.output(HEAPU8.subarray(data, data + length));
  },

  Host_Program_Path: function(buffer, room) {
    var path = Module.programPath;
    if (!path || lengthBytesUTF8(path) >= room) return 0;
    stringToUTF8(path, buffer, room);
    return 1;
  },
});
