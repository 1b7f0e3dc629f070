var été = " "; var 𝑥 = 1; \u{1D465}
