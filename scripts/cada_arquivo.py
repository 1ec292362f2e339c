#!/usr/bin/env python3
"""Compiles each source named on the standard input (NUL-separated, relative to the tree) on its own, with
its command from <build folder>/compile_commands.json of a build without unity batches, checking only that
it compiles (-fsyntax-only). Prints each source that fails with the compiler's messages; exits 1 when one
does, and also when a source has no command (it is in no target of that folder).

    git ls-files -z 'src/*.cpp' | scripts/cada_arquivo.py <build folder> <jobs>
"""
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys


def comando(entrada):
    args = entrada["arguments"] if "arguments" in entrada else shlex.split(entrada["command"])
    saida = []
    pula = False
    for a in args:
        if pula:
            pula = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            pula = True
            continue
        if a in ("-MD", "-MMD", "-c"):
            continue
        saida.append(a)
    return saida + ["-fsyntax-only"]


def main():
    pasta, tarefas = sys.argv[1], int(sys.argv[2])
    raiz = os.getcwd()
    with open(os.path.join(pasta, "compile_commands.json")) as f:
        entradas = json.load(f)
    por_arquivo = {}
    for e in entradas:
        caminho = os.path.normpath(os.path.join(e["directory"], e["file"]))
        por_arquivo.setdefault(caminho, e)
    fontes = [f for f in sys.stdin.read().split("\0") if f]
    falhas = 0

    def compila(fonte):
        e = por_arquivo.get(os.path.normpath(os.path.join(raiz, fonte)))
        if e is None:
            return fonte, 1, "no compile command: the source is in no target\n"
        r = subprocess.run(comando(e), cwd=e["directory"], capture_output=True, text=True)
        return fonte, r.returncode, r.stdout + r.stderr

    with concurrent.futures.ThreadPoolExecutor(max_workers=tarefas) as executor:
        for fonte, codigo, mensagens in executor.map(compila, fontes):
            if codigo != 0:
                falhas += 1
                print(f"{fonte}: does not compile on its own\n{mensagens}", flush=True)
    print(f"{len(fontes) - falhas} of {len(fontes)} sources compile on their own")
    return 1 if falhas else 0


if __name__ == "__main__":
    sys.exit(main())
