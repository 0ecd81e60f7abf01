// A game in and out of the page as text: its PGN to download, a PGN read
// back (the first game of the text, its main line), and the share link that
// holds a game in the address's fragment. A game here is { game, white,
// black, date }: the page's Game with its players' names and date.
import { pgn as chessPgn } from 'chessops';
import { checkFen, Game } from './game.mjs';
import { INITIAL_FEN } from './rules.mjs';
import { isGameRecord, keptGame } from './storage.mjs';

// The words of a result that a PGN or a link gives without the moves giving it.
const ENDINGS = { '1-0': 'White won the game.', '0-1': 'Black won the game.', '1/2-1/2': 'The game was drawn.' };

// Ends game by a result score, unless its moves end it already.
function endBy(game, score) {
  if (ENDINGS[score] && !game.result) game.end({ text: ENDINGS[score], score });
}

export function writePgn({ game, white, black, date }) {
  return game.pgn(white, black, date);
}

// A name for the downloaded file: quarn-2027-01-03-white-black.pgn.
export function pgnFileName({ white, black, date }) {
  const part = (text) => text.toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-|-$/g, '') || 'unknown';
  return `quarn-${part(date)}-${part(white)}-${part(black)}.pgn`;
}

// The first game of a PGN text played through the page's Game: { game } or
// { error } in words, naming the move that does not play.
export function readPgn(text) {
  const [first] = chessPgn.parsePgn(text);
  if (!first || (first.headers.size === 0 && !first.moves.children.length)) return { error: 'There is no game in that text.' };
  const { headers } = first;
  const variant = headers.get('Variant');
  if (chessPgn.parseVariant(variant) !== 'chess') return { error: `The page plays standard chess and Chess960, not ${variant}.` };
  const chess960 = /960|fischer/i.test(variant ?? '');
  const fen = headers.get('FEN') ?? INITIAL_FEN;
  const { error } = checkFen(fen);
  if (error) return { error: `The game's FEN tag: ${error}` };
  const game = new Game();
  game.start(fen, chess960);
  for (const { san } of first.moves.mainline()) {
    const position = game.positionAt(game.length);
    if (!game.play(san)) return { error: `Move ${position.fullmoves}${position.turn === 'white' ? '.' : '...'} ${san} is not legal there.` };
  }
  endBy(game, headers.get('Result'));
  const tag = (name, missing) => headers.get(name) ?? missing;
  return { game, white: tag('White', '?'), black: tag('Black', '?'), date: tag('Date', '????.??.??') };
}

// The share link's fragment: the moves as the engine writes them, the start
// FEN when it is not the standard one, Chess960, a result the moves do not
// give, the names and the date, as address parameters:
// #moves=e2e4+e7e5&result=1-0&white=You&black=Quarn&date=2027.01.03
export function shareHash({ game, white, black, date }) {
  const { startFen, chess960, moves, ending } = game.record;
  const params = new URLSearchParams({ moves: moves.join(' ') });
  if (chess960 || startFen !== INITIAL_FEN) params.set('fen', startFen);
  if (chess960) params.set('variant', 'chess960');
  if (ending) params.set('result', ending.score);
  Object.entries({ white, black, date }).forEach(([name, value]) => params.set(name, value));
  return '#' + params;
}

// The game of a share link's fragment: { game, white, black, date }, { error }
// in words, or null for a fragment that holds no game.
export function readShareHash(hash) {
  const params = new URLSearchParams(hash.replace(/^#/, ''));
  if (!params.has('moves')) return null;
  const score = params.get('result');
  const record = {
    startFen: params.get('fen') ?? INITIAL_FEN, chess960: params.get('variant') === 'chess960',
    moves: params.get('moves').split(' ').filter(Boolean), ending: ENDINGS[score] ? { text: ENDINGS[score], score } : null,
    white: params.get('white') ?? '?', black: params.get('black') ?? '?', date: params.get('date') ?? '????.??.??',
  };
  return (isGameRecord(record) && keptGame(record)) || { error: "The link's game does not play out: its start or one of its moves is not legal." };
}
