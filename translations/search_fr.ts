<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>SearchCommands</name>
    <message>
        <source>Search term</source>
        <translation>Texte à rechercher</translation>
    </message>
    <message>
        <source>Search for</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Replacement</source>
        <translation>Texte de remplacement</translation>
    </message>
    <message>
        <source>Replace with</source>
        <translation>Remplacer par</translation>
    </message>
</context>
<context>
    <name>SearchOptions</name>
    <message>
        <source>Search options</source>
        <translation>Options de recherche</translation>
    </message>
    <message>
        <source>Match case</source>
        <translation>Respecter la casse</translation>
    </message>
    <message>
        <source>Whole word</source>
        <translation>Mot entier</translation>
    </message>
    <message>
        <source>Regular expression</source>
        <translation>Expression régulière</translation>
    </message>
    <message>
        <source>Invalid regular expression: %1</source>
        <translation>Expression régulière invalide : %1</translation>
    </message>
    <message>
        <source>The regular expression takes too long: search stopped</source>
        <translation>L'expression régulière prend trop de temps : recherche arrêtée</translation>
    </message>
    <message>
        <source>The search stopped before the end of the text: nothing is replaced</source>
        <translation>La recherche s'est arrêtée avant la fin du texte : rien n'est remplacé</translation>
    </message>
</context>
</TS>
