<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Main</name>
    <message>
        <source>Your tabs cannot be kept for the next start (%1).</source>
        <translation>Vos onglets ne peuvent pas être conservés pour le prochain démarrage (%1).</translation>
    </message>
</context>
</TS>
