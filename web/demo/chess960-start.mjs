// The 960 start positions of Fischer random chess by their standard numbers
// 0 to 959, the standard game's being 518: the number picks the light-squared
// bishop's file, the dark-squared bishop's, the queen's among the free files
// and one of the ten ways to place the knights; rook, king, rook fill the rest.
const KNIGHTS = [[0, 1], [0, 2], [0, 3], [0, 4], [1, 2], [1, 3], [1, 4], [2, 3], [2, 4], [3, 4]];

// White's back rank from a1 to h1, as FEN letters.
export function chess960BackRank(number) {
  if (!Number.isInteger(number) || number < 0 || number > 959) throw new RangeError(`no Chess960 position ${number}`);
  const rank = new Array(8).fill(null);
  let n = number;
  rank[2 * (n % 4) + 1] = 'B';
  n = Math.floor(n / 4);
  rank[2 * (n % 4)] = 'B';
  n = Math.floor(n / 4);
  const free = () => rank.flatMap((piece, file) => (piece ? [] : [file]));
  rank[free()[n % 6]] = 'Q';
  n = Math.floor(n / 6);
  const [a, b] = KNIGHTS[n];
  const open = free();
  rank[open[a]] = 'N';
  rank[open[b]] = 'N';
  const [left, king, right] = free();
  rank[left] = 'R';
  rank[king] = 'K';
  rank[right] = 'R';
  return rank.join('');
}

// The position's FEN, the castling rights in file letters (Shredder-FEN),
// which every Chess960 reader takes.
export function chess960Fen(number) {
  const back = chess960BackRank(number);
  const rooks = [...back].flatMap((piece, file) => (piece === 'R' ? ['abcdefgh'[file]] : []));
  const rights = rooks.map((f) => f.toUpperCase()).reverse().join('') + rooks.reverse().join('');
  return `${back.toLowerCase()}/pppppppp/8/8/8/8/PPPPPPPP/${back} w ${rights} - 0 1`;
}
