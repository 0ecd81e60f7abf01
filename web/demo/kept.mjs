// The games kept in the browser, on the page: the game on the board with its
// settings and clocks saved at every change and put back on the next visit;
// the finished games listed to open and delete; the game's PGN downloaded,
// a PGN opened from pasted text or a file, and the share link copied and
// opened. A game opened from the list, a PGN or a link is shown to look at:
// no one moves in it, and New game leaves it.
import { localStore } from './local-store.mjs';
import { renderFinished } from './kept-view.mjs';
import { pgnFileName, readPgn, readShareHash, shareHash, writePgn } from './pgn-io.mjs';
import { addFinished, clockSnapshot, gameRecord, keptGame, newerKept, readKept, restoreClock, writeKept } from './storage.mjs';

const $ = (id) => document.getElementById(id);
// The settings kept, by the ids of their fields.
const SETTINGS = { side: 'side', strength: 'strength', elo: 'elo', timeControl: 'time-control', movetime: 'movetime', multipv: 'multipv' };

// A day as PGN writes it: 2027.01.03.
const pgnDate = (time) => new Date(time).toISOString().slice(0, 10).replaceAll('-', '.');

export class Keeper {
  // players() names the page's game's [white, black]; copy(what, text) puts
  // text on the clipboard.
  constructor(play, { players, copy }) {
    Object.assign(this, { play, players, copy });
    this.storage = localStore();
    this.writable = this.storage !== null && !newerKept(this.storage);
    this.finished = [];
    this.names = null; // the names and date of a game opened to look at
    this.strengthKept = null; // the strength chosen on an earlier visit, until the engine offers its choices
    this.finishedKey = null; // the game and its end last put in the list
  }

  // Puts back what the last visit kept, then the game of a share link in the
  // address, if there is one.
  restore() {
    const kept = this.storage && readKept(this.storage);
    if (kept) {
      this.finished = kept.finished;
      this.applySettings(kept.settings);
      const current = kept.current && keptGame(kept.current.game);
      if (current) {
        const { clock, viewing, chess960Number, started } = kept.current;
        const restored = clock && restoreClock(clock, performance.now(), Date.now());
        this.names = viewing ? { white: current.white, black: current.black, date: current.date } : null;
        this.play.load(current.game, { clock: restored, viewing: viewing ? this.viewingWords(current) : null, chess960Number, started });
        // The kept game's end is in the list already.
        this.finishedKey = this.keyOf();
      }
      if (kept.settings.orientation && kept.settings.orientation !== this.play.board.orientation) this.play.flip();
    }
    this.play.changed = () => this.save();
    document.addEventListener('change', () => this.save());
    addEventListener('pagehide', () => this.save());
    addEventListener('hashchange', () => this.openLink());
    this.openLink();
    this.bind();
    this.render();
  }

  // The game on the page with its names and date: { game, white, black, date }.
  get current() {
    if (this.names) return { game: this.play.game, ...this.names };
    const [white, black] = this.players();
    return { game: this.play.game, white, black, date: pgnDate(this.play.started) };
  }

  // The words above a game opened to look at.
  viewingWords({ white, black, date }) {
    return `${white} – ${black}, ${date}:`;
  }

  // Shows a game ({ game, white, black, date }) on the board to look at.
  // The review of a game hooks in here.
  view(kept) {
    this.names = { white: kept.white, black: kept.black, date: kept.date };
    this.play.load(kept.game, { viewing: this.viewingWords(kept) });
  }

  applySettings(settings) {
    for (const [name, id] of Object.entries(SETTINGS)) {
      const field = $(id);
      const value = settings[name];
      if (value === undefined || name === 'strength' || name === 'elo') continue;
      if ([...field.options].some((option) => option.value === value)) field.value = value;
    }
    this.strengthKept = { strength: settings.strength, elo: settings.elo };
    this.play.side = $('side').value;
    if ((this.play.board.orientation === 'white') !== (this.play.side === 'w')) this.play.board.flip();
  }

  // The engine has offered its strengths: the one kept is chosen again.
  strengthFilled(strength) {
    if (!this.strengthKept) return;
    const { strength: choice, elo } = this.strengthKept;
    this.strengthKept = null;
    if ([...$('strength').options].some((option) => option.value === choice)) $('strength').value = choice;
    if (elo !== undefined) $('elo').value = elo;
    strength.update();
  }

  settings() {
    const settings = { orientation: this.play.board.orientation };
    for (const [name, id] of Object.entries(SETTINGS)) settings[name] = $(id).value;
    // Before the engine's choices come, the kept ones stand.
    if (this.strengthKept) Object.assign(settings, this.strengthKept);
    return settings;
  }

  // The game's name in the list and its end, to add it there once.
  keyOf() {
    const { game } = this.play;
    return game.result && !this.play.viewing ? `${this.play.started} ${game.length} ${game.result.score}` : null;
  }

  // Keeps the page's state; a game that has just ended goes to the list.
  save() {
    const play = this.play;
    const key = this.keyOf();
    if (key && key !== this.finishedKey) {
      this.finished = addFinished(this.finished, { id: String(play.started), result: play.game.result.score, game: gameRecord(this.current) });
      this.render();
    }
    this.finishedKey = key;
    if (!this.writable) return;
    const now = performance.now();
    writeKept(this.storage, {
      current: {
        started: play.started, game: gameRecord(this.current), viewing: Boolean(play.viewing),
        clock: play.clock && clockSnapshot(play.clock, now, Date.now()), chess960Number: play.chess960Number,
      },
      settings: this.settings(),
      finished: this.finished,
    });
  }

  // The game of a share link in the address, shown to look at; the address
  // then drops it, so that a reload shows what the page keeps.
  openLink() {
    const linked = readShareHash(location.hash);
    if (!linked) return;
    history.replaceState(null, '', location.pathname + location.search);
    if (linked.error) $('import-error').textContent = linked.error;
    else this.view(linked);
  }

  // Opens the first game of a PGN text, or says what is wrong with it.
  openPgn(text) {
    const read = readPgn(text);
    $('import-error').textContent = read.error ?? '';
    if (!read.error) this.view(read);
  }

  download() {
    const current = this.current;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([writePgn(current) + '\n'], { type: 'application/x-chess-pgn' }));
    link.download = pgnFileName(current);
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  bind() {
    $('download-pgn').onclick = () => this.download();
    $('copy-link').onclick = () => this.copy('Link', location.href.replace(/#.*$/, '') + shareHash(this.current));
    $('import-form').onsubmit = (event) => {
      event.preventDefault();
      this.openPgn($('import-pgn').value);
    };
    $('import-file').onchange = async () => {
      const [file] = $('import-file').files;
      if (file) this.openPgn(await file.text());
      $('import-file').value = '';
    };
  }

  render() {
    renderFinished($('finished'), $('finished-empty'), this.finished, {
      onOpen: (entry) => {
        const kept = keptGame(entry.game);
        if (kept) this.view(kept);
      },
      onDelete: (entry) => {
        this.finished = this.finished.filter(({ id }) => id !== entry.id);
        this.render();
        this.save();
      },
    });
  }
}
