class A extends B { static #p = 1; get x() { return this.#p; } }
