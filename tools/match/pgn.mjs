// A played game as PGN, the reason for its end as the last comment.

const TERMINATIONS = { time: 'time forfeit', illegal: 'rules infraction', crash: 'abandoned', hang: 'abandoned' };

export function gamePgn(game, { round, white, black, timeControl, opening, date }) {
  const { chess } = game;
  const tags = {
    Event: 'Engine match', Site: '?', Date: date, Round: String(round), White: white, Black: black,
    Result: game.result, TimeControl: timeControl, Opening: opening, Termination: TERMINATIONS[game.fault] ?? 'normal',
  };
  for (const [key, value] of Object.entries(tags)) chess.setHeader(key, value);
  chess.setComment(game.reason);
  return `${chess.pgn()}\n\n`;
}
