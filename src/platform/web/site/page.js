// The page around the game: the canvas and its events, the stored files in IndexedDB, the sign's
// keyboard, fetches for the game's HTTP client, installing, and the game's state for tests.
// The game calls in through window.blockhouse; this calls the game's exported functions.
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const field = document.getElementById('signText');
  const bh = (window.blockhouse = { running: false });

  window.Module = {
    canvas,
    print: (text) => console.log(text),
    // The game's stderr is its log (a notice, a skipped entry), not a failure of the page.
    printErr: (text) => console.info(text),
  };

  // No browser gesture takes a touch: no scroll, pinch, double-tap zoom or long-press menu.
  const stop = (e) => e.preventDefault();
  document.addEventListener('touchmove', stop, { passive: false });
  document.addEventListener('gesturestart', stop);
  document.addEventListener('dblclick', stop);
  document.addEventListener('contextmenu', stop);
  document.addEventListener('selectstart', stop);

  // Sound may start only from a gesture, and a touch's start is none in every browser (its end
  // is): the game's audio context is resumed from each of them until it runs.
  const resumeAudio = () => {
    const audio = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state !== 'running') audio.resume().catch(() => {});
  };
  for (const type of ['touchend', 'pointerup', 'click', 'keydown'])
    document.addEventListener(type, resumeAudio, { capture: true });

  // Stored files.
  let keeping = false;
  let flushing = false;
  let flushAgain = false;
  const noStorage = 'this browser keeps no saved games here';
  bh.mountStorage = (dir) => {
    const FS = Module.FS;
    const ready = (ok, why) =>
      Module.ccall('blockhouse_storage_ready', null, ['number', 'string'], [ok ? 1 : 0, why]);
    try {
      FS.mkdir(dir);
    } catch (e) { /* there already */ }
    if (!window.indexedDB) return ready(false, noStorage);
    try {
      FS.mount(FS.filesystems.IDBFS, {}, dir);
    } catch (e) {
      return ready(false, noStorage);
    }
    FS.syncfs(true, (err) => {
      keeping = !err;
      ready(keeping, err ? noStorage : '');
    });
  };
  bh.flushStorage = () => {
    if (!keeping) return;
    if (flushing) {
      flushAgain = true;
      return;
    }
    flushing = true;
    Module.FS.syncfs(false, (err) => {
      flushing = false;
      if (err) {
        Module.ccall('blockhouse_storage_failed', null, ['string'],
          ["the browser's storage is full or refused it"]);
      }
      if (flushAgain) {
        flushAgain = false;
        bh.flushStorage();
      }
    });
  };

  // Leaving the page: the game pauses and saves at once (no animation frame may come again).
  const hidden = () => {
    if (bh.running) Module._blockhouse_page_hidden();
  };
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') hidden();
  });
  window.addEventListener('pagehide', hidden);

  // The sign's keyboard. A canvas brings up no keyboard on a phone, so the text goes through a
  // real field, out of sight; its keys never reach the game's own key handling twice.
  let typing = false;
  const key = (which) => Module._blockhouse_key(which);  // 0 Enter, 1 Backspace, 2 Escape
  bh.textInput = (on) => {
    typing = on;
    if (on) {
      field.value = '';
      field.style.pointerEvents = 'auto';
      field.focus({ preventScroll: true });
    } else {
      field.blur();
      field.style.pointerEvents = 'none';
    }
  };
  field.addEventListener('keydown', (e) => {
    e.stopPropagation();
    if (e.key === 'Enter') {
      e.preventDefault();
      key(0);
    } else if (e.key === 'Backspace' && field.value === '') {
      e.preventDefault();
      key(1);
    } else if (e.key === 'Escape') {
      e.preventDefault();
      key(2);
    }
  });
  field.addEventListener('keypress', (e) => e.stopPropagation());
  field.addEventListener('keyup', (e) => e.stopPropagation());
  field.addEventListener('input', () => {
    if (!field.value) return;
    Module.ccall('blockhouse_text', null, ['string'], [field.value]);
    field.value = '';
  });
  // The phone's keyboard closed without Enter: the text is cancelled, as Escape does.
  field.addEventListener('blur', () => {
    if (!typing) return;
    typing = false;
    key(2);
  });

  // The game's HTTP client. The same limits as on the desktop: a body over the cap, a connect
  // or total time out, or a redirect away from http(s) fails the request. Error numbers are the
  // engine's HttpError values.
  const E = { none: 0, scheme: 3, connect: 4, timeout: 5, tooLarge: 7, other: 10 };
  const fetches = new Map();
  bh.fetchStart = (id, url, maxBytes, connectMs, totalMs) => {
    const ctrl = new AbortController();
    const entry = { ctrl, timedOut: false };
    fetches.set(id, entry);
    const giveUp = () => {
      entry.timedOut = true;
      ctrl.abort();
    };
    const total = setTimeout(giveUp, totalMs);
    const connect = setTimeout(giveUp, connectMs);
    const done = (status, bytes, error, text) => {
      clearTimeout(total);
      clearTimeout(connect);
      if (fetches.get(id) !== entry) return;  // cancelled
      fetches.delete(id);
      let ptr = 0;
      const length = bytes ? bytes.length : 0;
      if (length) {
        ptr = Module._malloc(length);
        Module.HEAPU8.set(bytes, ptr);
      }
      Module.ccall('blockhouse_fetch_done', null,
        ['number', 'number', 'number', 'number', 'number', 'string'],
        [id, status, ptr, length, error, text]);
      if (ptr) Module._free(ptr);
    };
    (async () => {
      let r;
      try {
        r = await fetch(url, { signal: ctrl.signal, credentials: 'omit', cache: 'no-store' });
      } catch (e) {
        return done(0, null, entry.timedOut ? E.timeout : E.connect, String((e && e.message) || e));
      }
      clearTimeout(connect);
      if (r.url && !/^https?:/i.test(r.url)) {
        ctrl.abort();
        return done(0, null, E.scheme, 'redirected away from http and https');
      }
      const tooLarge = () => {
        ctrl.abort();
        return done(r.status, null, E.tooLarge, 'larger than ' + maxBytes + ' bytes');
      };
      if (Number(r.headers.get('content-length')) > maxBytes) return tooLarge();
      const parts = [];
      let n = 0;
      try {
        const reader = r.body.getReader();
        for (;;) {
          const { done: end, value } = await reader.read();
          if (end) break;
          n += value.length;
          if (n > maxBytes) return tooLarge();
          parts.push(value);
        }
      } catch (e) {
        return done(r.status, null, entry.timedOut ? E.timeout : E.other, String(e));
      }
      const body = new Uint8Array(n);
      let at = 0;
      for (const p of parts) {
        body.set(p, at);
        at += p.length;
      }
      done(r.status, body, E.none, '');
    })();
  };
  bh.fetchCancel = (id) => {
    const entry = fetches.get(id);
    if (!entry) return;
    fetches.delete(id);
    entry.ctrl.abort();
  };

  // Full screen, landscape where the browser allows it; the button goes while the page is so.
  const fullscreen = document.getElementById('fullscreen');
  if (!document.documentElement.requestFullscreen) fullscreen.hidden = true;
  document.addEventListener('fullscreenchange', () => {
    fullscreen.hidden = !!document.fullscreenElement;
  });
  fullscreen.addEventListener('click', async () => {
    try {
      await document.documentElement.requestFullscreen({ navigationUI: 'hide' });
      await screen.orientation.lock('landscape');
    } catch (e) { /* not allowed here: the game fits the screen as it is */ }
  });

  bh.started = () => {
    bh.running = true;
    loading.remove();
    bh.firstFrameAt = performance.now();
    // The window takes the page's size (at the device's pixel ratio) from here on.
    window.dispatchEvent(new Event('resize'));
  };
  // The game's state, as the desktop's --dump writes it.
  bh.dump = () => JSON.parse(Module.UTF8ToString(Module._blockhouse_dump()));
  // How long the latest frames took (ms), for the speed table.
  bh.frameTimes = () => JSON.parse(Module.UTF8ToString(Module._blockhouse_frame_times()));
  bh.resetFrameTimes = () => Module._blockhouse_frame_times_reset();
  // What the latest save cost (ms, -1 before one): its snapshot, and its write a frame later.
  bh.lastSaveMs = () => ({ snapshot: Module._blockhouse_last_save_ms(0),
    write: Module._blockhouse_last_save_ms(1) });

  // Installed, the game starts with no network.
  if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }
})();
