// The clocks on the page: the time control choices, and both sides' time
// with the side whose clock runs marked.
import { clockText, parseTimeControl, TIME_CONTROLS } from './clock.mjs';

// Fills select with "Untimed" and the time controls, and the one a page
// address names (?clock=3s+0, for tests that need a flag to fall soon)
// chosen when it is not one of them.
export function fillTimeControls(select, address) {
  // A + left as it is in the address reads as a space.
  const asked = parseTimeControl(new URL(address).searchParams.get('clock')?.replace(' ', '+'));
  const names = [...TIME_CONTROLS];
  if (asked && !names.includes(asked.name)) names.push(asked.name);
  select.replaceChildren(new Option('Untimed', ''), ...names.map((name) => new Option(name, name)));
  if (asked) select.value = asked.name;
}

// Shows the clock's time at now in element's two clocks, each with its
// player's name (names: { w, b }); hides them for an untimed game.
export function renderClocks(element, clock, now, names) {
  element.hidden = !clock;
  if (!clock) return;
  for (const side of ['w', 'b']) {
    const shown = element.querySelector(`[data-side="${side}"]`);
    const left = clock.remaining(side, now);
    shown.querySelector('.who').textContent = names[side];
    shown.querySelector('.time').textContent = clockText(left);
    shown.classList.toggle('running', side === clock.turn && !clock.stopped);
    shown.classList.toggle('low', left < 10000);
    shown.dataset.milliseconds = String(Math.max(0, Math.round(left)));
  }
}
