// The browser's storage for what the page keeps between visits, or null
// where asking for it throws (some private windows and sandboxed frames);
// each read and write also stands a storage that throws at every call.
export function localStore() {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

// The text kept under key, or null where there is none or the storage refuses.
export function readItem(storage, key) {
  try {
    return storage?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

// Keeps text under key: false where the storage refuses it or is full, and
// the text lasts this visit only.
export function writeItem(storage, key, text) {
  try {
    storage.setItem(key, text);
    return true;
  } catch {
    return false;
  }
}
