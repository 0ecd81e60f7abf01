// The page's sounds: a move, a capture, a check and the end of a game,
// synthesised with the Web Audio API (short tones and a burst of noise, no
// recorded files). Nothing sounds before the person's first click, touch or
// key, as browsers allow, nor while the mute switch is on; the switch is
// kept in the browser's storage.

import { localStore, readItem, writeItem } from './local-store.mjs';

// The key under which the mute switch is kept.
export const MUTE_KEY = 'quarn-demo-sound-muted';

// The sound of a move record ({ san }) of the game, its result after the
// move (null while the game goes on): the end outranks a check, a check a
// capture.
export function moveSound(move, result) {
  if (result) return 'end';
  if (move.san.includes('+')) return 'check';
  if (move.san.includes('x')) return 'capture';
  return 'move';
}

// Each sound as notes: [start s, frequency Hz or 'noise', length s, peak gain, wave].
const SOUNDS = {
  move: [[0, 520, 0.07, 0.35, 'triangle']],
  capture: [[0, 'noise', 0.06, 0.5], [0, 300, 0.11, 0.4, 'triangle']],
  check: [[0, 880, 0.09, 0.22, 'square'], [0.1, 1175, 0.12, 0.22, 'square']],
  end: [[0, 660, 0.16, 0.3, 'sine'], [0.15, 523, 0.16, 0.3, 'sine'], [0.3, 392, 0.35, 0.3, 'sine']],
};

// A note on context at time start: a quick rise and a fall to silence.
function playNote(context, start, [offset, frequency, length, peak, wave]) {
  const at = start + offset;
  const gain = context.createGain();
  gain.gain.setValueAtTime(0.0001, at);
  gain.gain.exponentialRampToValueAtTime(peak, at + 0.005);
  gain.gain.exponentialRampToValueAtTime(0.0001, at + length);
  let source;
  if (frequency === 'noise') {
    const buffer = context.createBuffer(1, Math.ceil(context.sampleRate * length), context.sampleRate);
    const samples = buffer.getChannelData(0);
    for (let i = 0; i < samples.length; i++) samples[i] = Math.random() * 2 - 1;
    source = context.createBufferSource();
    source.buffer = buffer;
  } else {
    source = context.createOscillator();
    source.type = wave;
    source.frequency.setValueAtTime(frequency, at);
  }
  source.connect(gain).connect(context.destination);
  source.start(at);
  source.stop(at + length + 0.02);
}

export class Sounds {
  // button is the mute switch (aria-pressed="true" when muted); it also
  // carries the last sound played and how many, for tests that read the page.
  constructor(button, storage = localStore()) {
    this.button = button;
    this.storage = storage;
    this.context = null;
    this.played = 0;
    this.setMuted(readItem(storage, MUTE_KEY) === 'true');
    button.addEventListener('click', () => this.setMuted(!this.muted));
    const wake = () => {
      for (const type of ['pointerdown', 'keydown']) document.removeEventListener(type, wake, true);
      this.context = new AudioContext();
    };
    for (const type of ['pointerdown', 'keydown']) document.addEventListener(type, wake, true);
  }

  setMuted(muted) {
    this.muted = muted;
    writeItem(this.storage, MUTE_KEY, String(muted));
    this.button.setAttribute('aria-pressed', String(muted));
  }

  play(name) {
    if (this.muted || !this.context) return;
    if (this.context.state === 'suspended') this.context.resume();
    for (const note of SOUNDS[name]) playNote(this.context, this.context.currentTime + 0.01, note);
    this.button.dataset.lastSound = name;
    this.button.dataset.played = String(++this.played);
  }
}
