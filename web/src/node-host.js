// The host of the Node programs (emcc --pre-js): standard output written
// directly, standard input through a thread of its own (stdin-reader.mjs)
// and the ring it fills, the program's path for the tools' data, and a
// word to a parent with a channel (the package's interface) once the
// program is ready for input.
var nodeFs = require('fs');

Module.programPath = process.argv[1] && nodeFs.realpathSync(process.argv[1]);

Module.output = function(bytes) {
  for (var offset = 0; offset < bytes.length; ) {
    try {
      offset += nodeFs.writeSync(1, bytes, offset, bytes.length - offset);
    } catch (error) {
      if (error.code !== 'EAGAIN') return;  // the reader has gone
    }
  }
};

// The engine starts once the input thread has sent its ring.
Module.preRun = [function() {
  // The runtime's exit closes every descriptor it has open, standard input
  // among them, while the input thread may be adding that descriptor to its
  // event loop: Node aborts when it finds it closed. The three standard
  // descriptors are left open for Node to close as the process ends. (The
  // tools that open no file have no file system to close them.)
  if (typeof FS !== 'undefined') {
    var closeFile = FS.close;
    FS.close = function(stream) {
      if (stream.fd > 2) return closeFile(stream);
      FS.closeStream(stream.fd);
    };
  }
  addRunDependency('input');
  var reader = new (require('worker_threads').Worker)(require('path').join(__dirname, 'stdin-reader.mjs'));
  reader.once('message', function(ring) {
    Module.ring = ring;
    reader.unref();
    removeRunDependency('input');
  });
}];

Module.onRuntimeInitialized = function() {
  if (!process.channel) return;
  process.send('ready');
  process.channel.unref();
};

// The program ends with main's status (0 at the end of input, 1 after
// quit). A fault that escapes main is thrown on, and Node ends the program
// as on any uncaught exception: with another status, the error written.
Module.quit = function(status, toThrow) {
  if (toThrow && toThrow.name === 'ExitStatus') process.exit(status);
  throw toThrow;
};
