<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Main</name>
    <message>
        <source>Your tabs cannot be kept for the next start (%1).</source>
        <translation>Vos onglets ne peuvent pas être conservés pour le prochain démarrage (%1).</translation>
    </message>
    <message>
        <source>Some of the last changes to your tabs could not be brought back; they are kept in %1.</source>
        <translation>Une partie des dernières modifications de vos onglets n’a pas pu être rétablie ; elle est conservée dans %1.</translation>
    </message>
</context>
</TS>
