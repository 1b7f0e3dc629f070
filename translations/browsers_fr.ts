<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>FolderListView</name>
    <message><source>Return to the text editor</source><translation>Retour à l'éditeur</translation></message>
    <message><source>Refresh</source><translation>Actualiser</translation></message>
    <message><source>Root folder</source><translation>Dossier racine</translation></message>
    <message><source>Close</source><translation>Fermer</translation></message>
    <message><source>An error has occurred.</source><translation>Une erreur est survenue.</translation></message>
    <message><source>Cancel</source><translation>Annuler</translation></message>
    <message><source>OK</source><translation>OK</translation></message>
    <message><source>Parent folder</source><translation>Dossier parent</translation></message>
    <message><source>Menu</source><translation>Menu</translation></message>
    <message><source>Current folder</source><translation>Dossier actuel</translation></message>
    <message><source>Folder contents</source><translation>Contenu du dossier</translation></message>
    <message><source>Open</source><translation>Ouvrir un fichier</translation></message>
    <message><source>Save as...</source><translation>Enregistrer sous...</translation></message>
    <message><source>Save</source><translation>Enregistrer</translation></message>
    <message><source>New folder</source><translation>Créer un dossier</translation></message>
    <message><source>Paste</source><translation>Coller</translation></message>
    <message><source>Filename</source><translation>Nom du fichier : </translation></message>
    <message><source>Please enter a file name</source><translation>Veuillez entrer le nom du fichier</translation></message>
    <message><source>The file already exists, do you want to replace ?</source><translation>Le fichier existe déjà, voulez-vous le remplacer ?</translation></message>
    <message><source>Cut</source><translation>Couper</translation></message>
    <message><source>Copy</source><translation>Copier</translation></message>
    <message><source>Delete</source><translation>Supprimer</translation></message>
    <message><source>Rename</source><comment>long-press menu row</comment><translation>Renommer</translation></message>
    <message><source>Create a new folder</source><translation>Créer un nouveau dossier</translation></message>
    <message><source>Rename</source><comment>heading of the rename dialog</comment><translation>Renommer :</translation></message>
    <message><source>Delete the</source><translation>Supprimer le</translation></message>
    <message><source>You will move the</source><translation>Vous allez déplacer le</translation></message>
    <message><source>You will replace the</source><translation>Vous allez remplacer le</translation></message>
    <message><source>file</source><translation>fichier</translation></message>
    <message><source>folder</source><translation>dossier</translation></message>
    <message><source>The directory already exists</source><translation>Le dossier existe déjà</translation></message>
    <message><source>The directory no longer exists</source><translation>Le dossier n'existe plus</translation></message>
    <message><source>This folder cannot be read.</source><translation>Ce dossier ne peut pas être lu.</translation></message>
    <message><source>The document to save is no longer open.</source><translation>Le document à enregistrer n'est plus ouvert.</translation></message>
    <message><source>The name must stay inside the folder shown.</source><translation>Le nom doit rester dans le dossier affiché.</translation></message>
    <message><source>%1 %2?</source><translation>%1 %2 ?</translation></message>
    <message><source>%1 %2 "%3"?</source><translation>%1 %2 « %3 » ?</translation></message>
</context>
</TS>
