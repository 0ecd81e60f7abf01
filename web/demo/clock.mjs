// The game's clocks: the time controls a person picks (minutes + seconds
// of increment per move), both sides' time as it runs, the engine's go
// command from it, and the end of a game when a flag falls.

// The time controls offered, as people name them; null is an untimed game.
export const TIME_CONTROLS = ['1+0', '3+2', '5+0', '10+5', '15+10', '30+0'];

// "5+3" -> { initial: 300000, increment: 3000 } in milliseconds; "3s+0" is
// three seconds (for tests that need a flag to fall soon); null for
// anything else.
export function parseTimeControl(text) {
  const match = /^(\d+(?:\.\d+)?)(s?)\+(\d+)$/.exec(text ?? '');
  if (!match) return null;
  const initial = Number(match[1]) * (match[2] ? 1000 : 60000);
  return initial > 0 ? { name: text, initial, increment: Number(match[3]) * 1000 } : null;
}

// "05:00", "00:42", and tenths under ten seconds: "00:09.4"; never below zero.
export function clockText(milliseconds) {
  const left = Math.max(0, milliseconds);
  const tenths = left < 10000 ? Math.floor(left / 100) : Math.floor(left / 1000) * 10;
  const minutes = Math.floor(tenths / 600);
  const seconds = String(Math.floor(tenths / 10) % 60).padStart(2, '0');
  return `${String(minutes).padStart(2, '0')}:${seconds}${left < 10000 ? '.' + (tenths % 10) : ''}`;
}

// How a game ends when the side 'w' or 'b' runs out of time in position (a
// chessops position): a loss, or a draw when the other side has no
// material left to mate with.
export function flagResult(side, position) {
  const [loser, winner] = side === 'w' ? ['White', 'Black'] : ['Black', 'White'];
  if (position.hasInsufficientMaterial(winner.toLowerCase())) {
    return { text: `Draw: ${loser} ran out of time, but ${winner} has no material to mate.`, score: '1/2-1/2' };
  }
  return { text: `${loser} lost on time: ${winner} wins.`, score: side === 'w' ? '0-1' : '1-0' };
}

// Both sides' time in one game: the side to move's clock runs from start()
// or the last press(), which ends that side's move and adds its increment.
// Times are performance.now() values, passed in so that tests choose them.
export class Clock {
  constructor(control, turn, now) {
    this.control = control;
    this.left = { w: control.initial, b: control.initial };
    this.turn = turn;
    this.since = now;
    this.stopped = false;
  }

  // The side's time left at now.
  remaining(side, now) {
    return this.left[side] - (side === this.turn && !this.stopped ? now - this.since : 0);
  }

  // The side to move has moved at now.
  press(now) {
    if (this.stopped) return;
    this.left[this.turn] = this.remaining(this.turn, now) + this.control.increment;
    this.turn = this.turn === 'w' ? 'b' : 'w';
    this.since = now;
  }

  // Stops both clocks at now: at the end of the game, or while the engine
  // cannot play.
  stop(now) {
    if (this.stopped) return;
    this.left[this.turn] = this.remaining(this.turn, now);
    this.stopped = true;
  }

  // Starts the side to move's clock again at now after stop().
  resume(now) {
    if (!this.stopped) return;
    this.since = now;
    this.stopped = false;
  }

  // The side whose time has run out at now, or null.
  flagged(now) {
    return !this.stopped && this.remaining(this.turn, now) <= 0 ? this.turn : null;
  }

  // The engine's go command with both clocks, in whole milliseconds.
  goCommand(now) {
    const ms = (side) => Math.max(1, Math.floor(this.remaining(side, now)));
    const { increment } = this.control;
    return `go wtime ${ms('w')} btime ${ms('b')} winc ${increment} binc ${increment}`;
  }
}
