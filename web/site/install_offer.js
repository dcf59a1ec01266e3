// Offers installing the game, once, on the home screen after the player's first completed level,
// and never during a run: Android's install prompt where the browser hands one out
// (beforeinstallprompt), a short "Add to Home Screen" hint on iOS Safari, nothing elsewhere or when
// the game already runs installed. It learns of the game's states from the page's
// "holdline-event"s (loader.js); localStorage "holdline.installOffer" remembers "due" (a level
// was completed) and "shown" (the offer came up once).
'use strict';

(function () {
  const KEY = 'holdline.installOffer';
  const card = document.getElementById('install');
  const text = document.getElementById('install-text');
  const yes = document.getElementById('install-yes');
  const no = document.getElementById('install-no');

  const remembered = () => {
    try {
      return localStorage.getItem(KEY);
    } catch {
      return 'shown';  // no storage: no way to offer only once, so never
    }
  };
  const remember = (value) => {
    try {
      localStorage.setItem(KEY, value);
    } catch {}
  };

  const installed = ['standalone', 'fullscreen', 'minimal-ui'].some((mode) => matchMedia(`(display-mode: ${mode})`).matches) ||
    navigator.standalone === true;
  const ua = navigator.userAgent;
  const iosSafari = (/iPhone|iPad|iPod/.test(ua) || (/Macintosh/.test(ua) && navigator.maxTouchPoints > 1)) &&
    /Safari/.test(ua) && !/CriOS|FxiOS|EdgiOS|OPiOS/.test(ua);

  let prompt = null;     // Android's deferred install prompt
  let onHome = false;    // the game shows its home screen

  function hide() {
    card.hidden = true;
  }

  function maybeShow() {
    if (!onHome || installed || !card.hidden || remembered() !== 'due') return;
    if (prompt) {
      text.textContent = 'Install Holdline: play from your home screen, even offline.';
      yes.hidden = false;
      no.textContent = 'Not now';
    } else if (iosSafari) {
      text.textContent = 'To play offline: tap Share, then “Add to Home Screen”.';
      yes.hidden = true;
      no.textContent = 'OK';
    } else {
      return;
    }
    remember('shown');
    card.hidden = false;
  }

  window.addEventListener('beforeinstallprompt', (event) => {
    event.preventDefault();  // the game picks the moment, not the browser
    prompt = event;
    maybeShow();
  });
  window.addEventListener('appinstalled', () => {
    remember('shown');
    hide();
  });

  yes.addEventListener('click', () => {
    hide();
    if (!prompt) return;
    const asked = prompt;
    prompt = null;
    asked.prompt();
  });
  no.addEventListener('click', hide);

  window.addEventListener('holdline-event', ({ detail }) => {
    if (detail.event === 'level' && detail.number > 1 && remembered() === null) remember('due');  // finished one before
    if (detail.event !== 'state') return;
    if (detail.state === 'Complete' && remembered() !== 'shown') remember('due');
    onHome = detail.state === 'Home';
    if (onHome) maybeShow();
    else hide();
  });
})();
