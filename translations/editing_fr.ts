<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>EditingOptionsDialog</name>
    <message>
        <source>Editing options</source>
        <translation>Options d'édition</translation>
    </message>
    <message>
        <source>Line numbers</source>
        <translation>Numéros de ligne</translation>
    </message>
    <message>
        <source>Matching bracket</source>
        <translation>Parenthèse correspondante</translation>
    </message>
    <message>
        <source>Auto-indent</source>
        <translation>Indentation automatique</translation>
    </message>
    <message>
        <source>Close brackets and quotes</source>
        <translation>Fermer parenthèses et guillemets</translation>
    </message>
    <message>
        <source>Syntax errors</source>
        <translation>Erreurs de syntaxe</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
</TS>
