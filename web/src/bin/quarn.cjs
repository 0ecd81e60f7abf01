#!/usr/bin/env node
// The UCI engine on standard input and output.
require('../engine.cjs');
