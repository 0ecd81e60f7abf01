// Copies of the installed package with one file changed, as a deploy gone
// wrong would leave it: a file missing, or one that is not what it should be.
import { cpSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

// The copy of packageFolder named name in folder, changed by change(copy).
export function Variant(packageFolder, folder, name, change) {
  const copy = join(folder, name.replace(/\W+/g, ' ').trim().replace(/ /g, '-'));
  rmSync(copy, { recursive: true, force: true });
  cpSync(packageFolder, copy, { recursive: true });
  change(copy);
  return copy;
}

export const Without = (file) => (copy) => rmSync(join(copy, file));

// What a server's page of "not found" would give in a file's place.
export const Not_Wasm = (file) => (copy) => writeFileSync(join(copy, file), '<!doctype html><title>Not found</title>');
