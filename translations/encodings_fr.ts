<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Encodings</name>
    <message>
        <source>Open as Windows-1252</source>
        <translation>Ouvrir en Windows-1252</translation>
    </message>
</context>
</TS>
