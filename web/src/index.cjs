// The package for CommonJS code in Node: the interface of node.mjs, which
// startEngine loads on its first call (the module is ES, require cannot).
exports.QUIT_STATUS = 1;
exports.startEngine = async (options) => (await import('./node.mjs')).startEngine(options);
