// The page's side of the game's byte store (hosts/web/IndexedDbByteStore.cpp): named blobs kept in
// one IndexedDB object store, as the desktop keeps files in its data folder. Every call answers
// through `done`, with an error's text when the browser refused (no IndexedDB in a private window,
// a full quota); the game then goes on without what it could not keep.
"use strict";
window.zorblentStore = (function () {
  let opening = null;
  const text = (e) => String((e && (e.message || e.name)) || e || "unknown error");

  function open() {
    if (!opening) {
      opening = new Promise(function (resolve, reject) {
        if (!self.indexedDB) return reject(new Error("this browser keeps no IndexedDB"));
        const request = indexedDB.open("zorblent", 1);
        request.onupgradeneeded = function () { request.result.createObjectStore("files"); };
        request.onsuccess = function () { resolve(request.result); };
        request.onerror = function () { reject(request.error); };
        request.onblocked = function () { reject(new Error("the store is held by another tab")); };
      });
    }
    return opening;
  }

  function run(mode, act) {
    return open().then(function (db) {
      return new Promise(function (resolve, reject) {
        const transaction = db.transaction("files", mode);
        const request = act(transaction.objectStore("files"));
        transaction.oncomplete = function () { resolve(request.result); };
        transaction.onerror = function () { reject(transaction.error || request.error); };
        transaction.onabort = function () { reject(transaction.error || new Error("the write was abandoned")); };
      });
    });
  }

  // A tab that does not own the saved progress (tabs.js) changes nothing.
  const refused = "the game is open in another tab, which saves";
  const saves = () => !window.zorblentTabs || window.zorblentTabs.saves();

  return {
    read: function (name, done) {
      run("readonly", (s) => s.get(name)).then(
        (value) => done(value instanceof ArrayBuffer ? new Uint8Array(value) : null, null),
        (e) => done(null, text(e)));
    },
    write: function (name, bytes, done) {
      if (!saves()) return done(refused);
      run("readwrite", (s) => s.put(bytes.buffer, name)).then(() => done(null), (e) => done(text(e)));
    },
    remove: function (name, done) {
      if (!saves()) return done(refused);
      run("readwrite", (s) => s.delete(name)).then(() => done(null), (e) => done(text(e)));
    },
  };
})();
