<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Main_mobile</name>
    <message>
        <source>Privacy Policy</source>
        <translation>Politique de confidentialité</translation>
    </message>
    <message>
        <source>All close</source>
        <translation>Tout fermer</translation>
    </message>
    <message>
        <source>Before close this tab, do you want to save the file ?</source>
        <translation>Vous allez fermer cet onglet, voulez-vous enregistrer le fichier ?</translation>
    </message>
    <message>
        <source>Before close the application, do you want to save the file ?</source>
        <translation>Vous allez fermer l'application, voulez-vous enregistrer le fichier ?</translation>
    </message>
    <message>
        <source>Do you want to reopen the file ?</source>
        <translation>Voulez-vous rouvrir le fichier ?</translation>
    </message>
    <message>
        <source>The file was changed by another program since it was opened or saved here. Do you want to overwrite it, or keep both by saving this text under another name ?</source>
        <translation>Le fichier a été modifié par un autre programme depuis qu'il a été ouvert ou enregistré ici. Voulez-vous l'écraser, ou garder les deux en enregistrant ce texte sous un autre nom ?</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Écraser</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Défaut</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>Couleur du fond</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Noir</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Blanc</translation>
    </message>
    <message>
        <source>Syntax coloring performance :</source>
        <translation>Performance de la coloration syntaxique :</translation>
    </message>
    <message>
        <source>Custom keyboard</source>
        <translation>Clavier personnalisé</translation>
    </message>
    <message>
        <source>Native keyboard</source>
        <translation>Clavier natif</translation>
    </message>
    <message>
        <source>No result</source>
        <translation>Pas de résultat</translation>
    </message>
    <message>
        <source>Field &quot;search&quot; empty</source>
        <translation>Champ &quot;rechercher&quot; vide</translation>
    </message>
    <message>
        <source>Replace end</source>
        <translation>Tout est remplacé</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Remplacer</translation>
    </message>
    <message>
        <source>Exit replace</source>
        <translation>Fermer remplacer</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>Go to</source>
        <translation>Atteindre</translation>
    </message>
    <message>
        <source>Field empty</source>
        <translation>Champ vide</translation>
    </message>
    <message>
        <source>Syntax Error</source>
        <translation>Erreur de syntaxe</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nouveau Fichier</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir un fichier</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>Enregistrer sous...</translation>
    </message>
    <message>
        <source>Get lines</source>
        <translation>Lignes</translation>
    </message>
    <message>
        <source>Text color</source>
        <translation>Couleur du texte</translation>
    </message>
    <message>
        <source>Autocompletion</source>
        <translation>Auto-complétion</translation>
    </message>
    <message>
        <source>Performance</source>
        <translation>Performance</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Clavier</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Défaire</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Refaire</translation>
    </message>
    <message>
        <source>Search field</source>
        <translation>Champ de recherche</translation>
    </message>
    <message>
        <source>Replacement field</source>
        <translation>Champ de remplacement</translation>
    </message>
    <message>
        <source>Replace next</source>
        <translation>Remplacer le suivant</translation>
    </message>
    <message>
        <source>Replace all</source>
        <translation>Tout remplacer</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Document</translation>
    </message>
</context>
</TS>
