// One writer of the saved progress per browser profile. Two tabs of the game (or a tab and the
// installed app) share one storage; were both to save, the later would overwrite what the other had
// just saved. So the tab that holds the lock "zorblent-progress" (Web Locks) is the one that saves;
// a tab opened while another holds it plays without saving, says so, and offers to take over: that
// tab steals the lock and reloads, so it starts from what the other tab saved, and the other tab,
// having lost the lock, stops saving and says so in turn.
//
// Taking over, rather than merging two tabs' saves, because not every saved value merges: the
// language, the chosen stage or a purchase made in one tab has no rule that would tell which
// tab's is right.
"use strict";
window.zorblentTabs = (function () {
  const LOCK = "zorblent-progress";
  const TAKE_OVER = "zorblent/takeOver";
  const tabs = { owner: null };

  // The notice, made when first needed; `say` gives the texts in the page's language.
  function showNotice(say) {
    if (document.getElementById("tabs")) return;
    const notice = document.createElement("div");
    notice.id = "tabs";
    notice.setAttribute("role", "alert");
    const text = document.createElement("span");
    text.textContent = say("otherTab", "THE GAME IS OPEN IN ANOTHER TAB: WHAT YOU PLAY HERE IS NOT SAVED.");
    const button = document.createElement("button");
    button.id = "tabsTakeOver";
    button.textContent = say("playHere", "PLAY HERE");
    button.addEventListener("click", function () {
      try { sessionStorage.setItem(TAKE_OVER, "1"); } catch (e) { /* the steal is then asked below */ }
      button.disabled = true;
      // The lock is taken at once, so the other tab stops saving before this one reloads.
      navigator.locks.request(LOCK, { steal: true }, function () { location.reload(); return new Promise(function () {}); });
    });
    notice.append(text, button);
    document.body.appendChild(notice);
  }

  // Resolves once this tab knows whether it saves; a browser without Web Locks saves as before.
  tabs.start = function (say) {
    if (!navigator.locks || !navigator.locks.request) {
      tabs.owner = true;
      return Promise.resolve();
    }
    let steal = false;
    try {
      steal = sessionStorage.getItem(TAKE_OVER) === "1";
      sessionStorage.removeItem(TAKE_OVER);
    } catch (e) { steal = false; }
    return new Promise(function (decided) {
      const options = steal ? { steal: true } : { ifAvailable: true };
      navigator.locks.request(LOCK, options, function (lock) {
        tabs.owner = lock !== null;
        decided();
        if (!lock) {
          showNotice(say);
          return null;
        }
        // Held for the page's life; released when the page goes, or taken by another tab.
        return new Promise(function () {});
      }).catch(function () {
        // Another tab took the lock over.
        tabs.owner = false;
        showNotice(say);
      });
    });
  };
  // Whether the page may save now: not while another tab owns the progress (nor before it is known).
  tabs.saves = function () { return tabs.owner === true; };
  return tabs;
})();
