<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>SyntaxMarks</name>
    <message>
        <source>Syntax error</source>
        <translation>Erreur de syntaxe</translation>
    </message>
</context>
<context>
    <name>OutlineRows</name>
    <message>
        <source>Syntax error, line %1: %2</source>
        <translation>Erreur de syntaxe, ligne %1 : %2</translation>
    </message>
    <message>
        <source>%1, line %2</source>
        <translation>%1, ligne %2</translation>
    </message>
</context>
<context>
    <name>LineOutline</name>
    <message>
        <source>Outline</source>
        <translation>Plan</translation>
    </message>
</context>
</TS>
