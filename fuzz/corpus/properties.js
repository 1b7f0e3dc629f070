promise.catch(e); a.default; document.getElementById("x"); x.\u0061lert()
