#!/bin/sh
# Puts the npm package together in build-wasm/package/ from web/ (its
# manifest, README and JavaScript), the WebAssembly build with its opening
# book, and the licence, with the types once for import and once for
# require, and the Node program as engine.cjs (the package's .js files would
# be ES modules), gives it the version that git describes, and packs it with
# npm pack into build-wasm/quarn-VERSION.tgz. Expects the WebAssembly build
# done (make wasm).
set -e
cd "$(dirname "$0")/.."
out=build-wasm
stage=$out/package

# A semantic version that sorts as the commits do: v1.2.3 gives 1.2.3, 4
# commits after it the pre-release 1.2.4-dev.4.gabcdef1 (scripts/version.sh).
version=$(scripts/version.sh npm)

rm -rf "$stage" "$out"/quarn-*.tgz
mkdir -p "$stage/bin"
cp web/package.json web/README.md LICENSE web/src/index.d.ts web/src/index.cjs "$stage/"
cp web/src/index.d.ts "$stage/index.d.cts"
cp web/src/bin/quarn.cjs "$stage/bin/"
for file in quarn.mjs node.mjs listeners.mjs start-limit.mjs ring.mjs worker.mjs stdin-reader.mjs; do
    cp "web/src/$file" "$stage/"
done
cp "$out/engine.js" "$stage/engine.cjs"
cp "$out/engine.wasm" "$out"/quarn-web*.mjs "$out"/quarn-web*.wasm "$out/book.bin" "$stage/"
(cd "$stage" && npm pkg set "version=$version" && npm pack --silent --pack-destination ..) >/dev/null
echo "$out/quarn-$version.tgz"
