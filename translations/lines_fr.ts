<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>LineCommands</name>
    <message>
        <source>Line number</source>
        <translation>Numéro de ligne</translation>
    </message>
    <message>
        <source>12 or 3-7</source>
        <translation>12 ou 3-7</translation>
    </message>
</context>
</TS>
