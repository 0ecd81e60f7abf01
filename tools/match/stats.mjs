// Small statistics of the level tools' figures.

export const mean = (values) => (values.length ? values.reduce((total, x) => total + x, 0) / values.length : null);

// The p-th percentile by nearest rank (p = 50 is the median); null for none.
export function percentile(values, p) {
  if (!values.length) return null;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.max(0, Math.ceil((p / 100) * sorted.length) - 1)];
}

// part of whole as a percentage with one decimal, or '-' of nothing.
export const percent = (part, whole) => (whole ? `${((100 * part) / whole).toFixed(1)}%` : '-');

// A number to show, rounded to digits decimals, or '-' for none.
export const shown = (x, digits = 0) => (x === null || x === undefined ? '-' : x.toFixed(digits));
