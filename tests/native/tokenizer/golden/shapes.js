// Shapes with private state, getters, async loading and tagged templates.
import { clamp } from './math.js';
export default class Shape {
  static #count = 0n;
  #name;

  constructor(name = `shape-${Shape.#count++}`) {
    this.#name = name;
  }

  get name() { return this.#name; }
  set name(value) { this.#name = String(value ?? 'unnamed'); }

  area() { throw new Error(`${this.constructor.name}.area is abstract`); }

  toString() {
    return `${this.#name} (${this.area().toFixed(2)} m²)`;
  }
}

export class Circle extends Shape {
  constructor(radius, name) {
    super(name);
    this.radius = clamp(radius, 0, 1_000_000);
  }
  area() { return Math.PI * this.radius ** 2; }
}

export class Rect extends Shape {
  constructor(w, h) { super(); [this.w, this.h] = [w, h]; }
  area() { return this.w * this.h; }
}

const css = (parts, ...values) => parts.reduce((out, part, i) => out + part + (values[i] ?? ''), '');

export async function loadShapes(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`HTTP ${response.status}: ${await response.text()}`);
  const data = await response.json();
  for await (const chunk of data?.chunks ?? []) {
    console.log(chunk.length, chunk?.[0]?.kind);
  }
  return data.shapes.map(({ kind, size }) =>
    kind === 'circle' ? new Circle(size) : new Rect(size, size / 2));
}

export const style = css`
  .shape { width: ${10 * 2}px; height: ${`${5}em`}; }
`;
const limits = { min: 0x00, max: 0xFF, mask: 0b1010_1010, mode: 0o755, big: 9007199254740993n, tiny: 1e-7 };
