#!/usr/bin/env python3
"""Writes the seed catalogues of fuzz_catalogue_open: small files (512-byte pages) of the kinds a
program folder may hold, sound and hostile, for the fuzzer to start from. Run it from anywhere;
it rewrites corpus/fuzz_catalogue_open/."""

import os
import sqlite3

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "fuzz_catalogue_open")
PHONES = ("CREATE TABLE Phones (id INTEGER PRIMARY KEY, Name TEXT NOT NULL DEFAULT '',"
          " Number TEXT NOT NULL DEFAULT '', Avtor TEXT NOT NULL DEFAULT '')")
ROWS = ("INSERT INTO Phones (Name, Number, Avtor) VALUES ('Под игото', 'Иван Вазов', ''),"
        " ('Бай Ганьо', 'Алеко Константинов', '4/Arial/14/0/16777215'), ('', '', '')")

SEEDS = {
    "catalogue.mdb": [PHONES, ROWS],
    "empty_table.mdb": [PHONES],
    "cp1251_blob.mdb": [PHONES, "INSERT INTO Phones (Name, Number) VALUES"
                        " (CAST(X'cff0e8eaebfef7e5ede8ff' AS BLOB), X'c8e2e0ed')"],
    "index_and_nulls.mdb": ["CREATE TABLE Phones (Name, Number, Avtor)",
                            "INSERT INTO Phones VALUES ('Епиграми', NULL, NULL), (NULL, 'Ботев', 7)",
                            "CREATE INDEX ByAuthor ON Phones (Number)"],
    "view.mdb": ["CREATE TABLE Works (Name, Number, Avtor)", "INSERT INTO Works VALUES ('a', 'b', '')",
                 "CREATE VIEW Phones AS SELECT * FROM Works"],
    "trigger.mdb": [PHONES, ROWS, "CREATE TRIGGER wipe AFTER UPDATE ON Phones"
                    " BEGIN DELETE FROM Phones WHERE id <> new.id; END"],
    # Its header says write-ahead log; closing leaves no log beside it.
    "wal.mdb": ["PRAGMA journal_mode = WAL", PHONES, ROWS],
}

os.makedirs(HERE, exist_ok=True)
for name, statements in SEEDS.items():
    path = os.path.join(HERE, name)
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path, isolation_level=None)
    db.execute("PRAGMA page_size = 512")
    for sql in statements:
        db.execute(sql)
    db.close()
