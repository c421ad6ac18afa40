/**
 * @fileoverview Names the browser build's JavaScript shares with the page, the tests and the
 * browser, for the Closure Compiler that minifies varnik.js: names listed here are never renamed.
 * Every window.varnik* and Module.varnik* name the EM_JS code uses must be here, and any browser
 * interface newer than the compiler's own list.
 * @externs
 */

var localStorage;

/** @type {*} */ Object.prototype.varnikAudioPans;
/** @type {*} */ Object.prototype.varnikAudioState;
/** @type {*} */ Object.prototype.varnikAwake;
/** @type {*} */ Object.prototype.varnikBack;
/** @type {*} */ Object.prototype.varnikFirstFrame;
/** @type {*} */ Object.prototype.varnikLoading;
/** @type {*} */ Object.prototype.varnikLoopsPlaying;
/** @type {*} */ Object.prototype.varnikPans;
/** @type {*} */ Object.prototype.varnikPause;
/** @type {*} */ Object.prototype.varnikProbe;
/** @type {*} */ Object.prototype.varnikReady;
/** @type {*} */ Object.prototype.varnikRunStarted;
/** @type {*} */ Object.prototype.varnikScreenshot;
/** @type {*} */ Object.prototype.varnikShowError;
/** @type {*} */ Object.prototype.varnikStatus;
/** @type {*} */ Object.prototype.varnikVibrations;

// What window.varnikScreenshot holds.
/** @type {*} */ Object.prototype.png;

/** @type {*} */ Object.prototype.wakeLock;
/** @type {*} */ Object.prototype.vibrate;
/** @type {*} */ Object.prototype.maxTouchPoints;
/** @type {*} */ Object.prototype.visibilityState;
/** @type {*} */ Object.prototype.request;
/** @type {*} */ Object.prototype.release;
