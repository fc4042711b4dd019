<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Captions</name>
    <message>
        <source>Running</source>
        <translation>Läuft</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>CalculateSpeed &amp;Versus Size</source>
        <translation>Geschwindigkeit &amp;vs. Größe berechnen</translation>
    </message>
    <message>
        <source>Load Data A&amp;nd Calculate</source>
        <translation>Daten laden u&amp;nd berechnen</translation>
    </message>
    <message>
        <source>Load Data a&amp;nd Calculate</source>
        <translation>Daten laden u&amp;nd berechnen</translation>
    </message>
</context>
<context>
    <name>CommandSummary</name>
    <message>
        <source>; 1 warning</source>
        <translation>; 1 Warnung</translation>
    </message>
    <message>
        <source>; %1 warnings</source>
        <translation>; %1 Warnungen</translation>
    </message>
</context>
<context>
    <name>WindowPrompts</name>
    <message>
        <source>Save Chart As</source>
        <translation>Diagramm speichern unter</translation>
    </message>
    <message>
        <source>%1 is neither a .png nor an .svg file name.</source>
        <translation>%1 ist weder ein .png- noch ein .svg-Dateiname.</translation>
    </message>
    <message>
        <source>PNG image (*.png)</source>
        <translation>PNG-Bild (*.png)</translation>
    </message>
    <message>
        <source>SVG image (*.svg)</source>
        <translation>SVG-Bild (*.svg)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <source>Choose a challenge folder</source>
        <translation>Wettbewerbsordner wählen</translation>
    </message>
</context>
<context>
    <name>tallyforge::ComparisonPage</name>
    <message>
        <source>Co&amp;mpare With…</source>
        <translation>&amp;Vergleichen mit…</translation>
    </message>
    <message>
        <source>Choose the earlier round&apos;s folder and compare with it</source>
        <translation>Den Ordner der früheren Runde wählen und mit ihr vergleichen</translation>
    </message>
    <message>
        <source>A change within this band counts as none (&quot;~&quot;) in the next comparison</source>
        <translation>Eine Änderung innerhalb dieses Bandes zählt beim nächsten Vergleich als keine („~“)</translation>
    </message>
    <message>
        <source>&amp;Noise band</source>
        <translation>Rausch&amp;band</translation>
    </message>
    <message>
        <source>No comparison yet: &quot;Compare With…&quot; loads this round and an earlier one and shows what changed.</source>
        <translation>Noch kein Vergleich: „Vergleichen mit…“ lädt diese Runde und eine frühere und zeigt, was sich geändert hat.</translation>
    </message>
    <message>
        <source>%1 %2 (%3) compared with %4 (%5). A change within %6 shows as &quot;~&quot;; the largest changes come first.</source>
        <translation>%1 %2 (%3) verglichen mit %4 (%5). Eine Änderung innerhalb von %6 erscheint als „~“; die größten Änderungen stehen zuerst.</translation>
    </message>
    <message>
        <source>%1 by %2</source>
        <translation>%1 um %2</translation>
    </message>
    <message>
        <source>Drift: the RTL function changed beyond the noise band on %1. The machine or the benchmark changed there, so its changes say little.</source>
        <translation>Drift: Die RTL-Funktion hat sich auf %1 über das Rauschband hinaus geändert. Dort haben sich die Maschine oder der Benchmark geändert; ihre Änderungen sagen daher wenig.</translation>
    </message>
</context>
<context>
    <name>tallyforge::FirstRunPanel</name>
    <message>
        <source>C&amp;hoose a challenge folder…</source>
        <translation>Wettbewerbsordner wä&amp;hlen…</translation>
    </message>
    <message>
        <source>The folder that holds the result files of a challenge</source>
        <translation>Der Ordner mit den Ergebnisdateien eines Wettbewerbs</translation>
    </message>
    <message>
        <source>Recent fold&amp;ers</source>
        <translation>Zul&amp;etzt benutzte Ordner</translation>
    </message>
    <message>
        <source>No challenge folder is loaded</source>
        <translation>Es ist kein Wettbewerbsordner geladen</translation>
    </message>
    <message>
        <source>Choose the folder that holds the result files of a challenge: Tallyforge loads it at once, and &quot;Do All&quot; then ranks it and writes the workbook. &quot;Options&quot; at the top left holds the other settings.</source>
        <translation>Wählen Sie den Ordner mit den Ergebnisdateien eines Wettbewerbs: Tallyforge lädt ihn sofort, und „Alles ausführen“ erstellt dann die Ranglisten und schreibt die Arbeitsmappe. Unter „Optionen“ oben links finden Sie die übrigen Einstellungen.</translation>
    </message>
    <message>
        <source>Recent folders</source>
        <translation>Zuletzt benutzte Ordner</translation>
    </message>
</context>
<context>
    <name>tallyforge::LabelledGrid</name>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
</context>
<context>
    <name>tallyforge::SpeedVersusSizeChart</name>
    <message>
        <source>Size penalty %1-%2: %3
size %4, speed %5, relative speed %6%</source>
        <translation>Größenabzug %1–%2: %3
Größe %4, Geschwindigkeit %5, relative Geschwindigkeit %6 %</translation>
    </message>
    <message>
        <source>Save Chart As...</source>
        <translation>Diagramm speichern unter …</translation>
    </message>
    <message>
        <source>Speed versus size chart</source>
        <translation>Diagramm Geschwindigkeit gegen Größe</translation>
    </message>
</context>
<context>
    <name>tallyforge::TAboutForm</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Product Name: Tallyforge</source>
        <translation>Produktname: Tallyforge</translation>
    </message>
    <message>
        <source>Version </source>
        <translation>Version </translation>
    </message>
    <message>
        <source>Made by Brenvik for the organisers of benchmarking challenges.</source>
        <translation>Von Brenvik für die Veranstalter von Benchmark-Wettbewerben.</translation>
    </message>
    <message>
        <source>Written by the Tallyforge developers.</source>
        <translation>Geschrieben von den Tallyforge-Entwicklern.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>tallyforge::THelperForm</name>
    <message>
        <source>Function Lists Compared</source>
        <translation>Funktionslisten im Vergleich</translation>
    </message>
    <message>
        <source>All Functions</source>
        <translation>Alle Funktionen</translation>
    </message>
    <message>
        <source>Function Sizes File</source>
        <translation>Datei der Funktionsgrößen</translation>
    </message>
    <message>
        <source>Errors/Actions</source>
        <translation>Fehler/Aktionen</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Vergleichen</translation>
    </message>
    <message>
        <source>Compare lists line by line</source>
        <translation>Listen Zeile für Zeile vergleichen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>tallyforge::TMainForm</name>
    <message>
        <source>the speed-versus-size table</source>
        <translation>die Tabelle Geschwindigkeit gegen Größe</translation>
    </message>
    <message>
        <source>the functions to remove</source>
        <translation>die entbehrlichen Funktionen</translation>
    </message>
    <message>
        <source>the weights</source>
        <translation>die Gewichte</translation>
    </message>
    <message>
        <source>Workbook written to %1</source>
        <translation>Arbeitsmappe nach %1 geschrieben</translation>
    </message>
    <message>
        <source>CSV files written to %1</source>
        <translation>CSV-Dateien nach %1 geschrieben</translation>
    </message>
    <message>
        <source>Report written to %1</source>
        <translation>Bericht nach %1 geschrieben</translation>
    </message>
    <message>
        <source>The function sizes are the template&apos;s placeholders: enter the real sizes in the function sizes file and load it again</source>
        <translation>Die Funktionsgrößen sind die Platzhalter der Vorlage: Tragen Sie die echten Größen in die Datei der Funktionsgrößen ein und laden Sie sie erneut</translation>
    </message>
    <message>
        <source>Out of date: </source>
        <translation>Veraltet: </translation>
    </message>
    <message>
        <source>A single file was loaded into this table after its speed-up over RTL was worked out</source>
        <translation>In diese Tabelle wurde eine einzelne Datei geladen, nachdem ihre Beschleunigung gegenüber RTL berechnet war</translation>
    </message>
    <message>
        <source>Other radio items are chosen than these were computed for</source>
        <translation>Es sind andere Optionen gewählt als die, für die diese Werte berechnet wurden</translation>
    </message>
    <message>
        <source>Load File</source>
        <translation>Datei laden</translation>
    </message>
    <message>
        <source>Nothing to load for this page</source>
        <translation>Für diese Seite gibt es nichts zu laden</translation>
    </message>
    <message>
        <source>Loaded %1</source>
        <translation>%1 geladen</translation>
    </message>
    <message>
        <source>Rankings, winners and points computed</source>
        <translation>Ranglisten, Gewinner und Punkte berechnet</translation>
    </message>
    <message>
        <source>; report written to %1</source>
        <translation>; Bericht nach %1 geschrieben</translation>
    </message>
    <message>
        <source>Do All</source>
        <translation>Alles ausführen</translation>
    </message>
    <message>
        <source>Blended ranking computed</source>
        <translation>Kombinierte Rangliste berechnet</translation>
    </message>
    <message>
        <source>Size-penalised ranking computed</source>
        <translation>Rangliste mit Größenabzug berechnet</translation>
    </message>
    <message>
        <source>Winners picked</source>
        <translation>Gewinner ermittelt</translation>
    </message>
    <message>
        <source>Points given</source>
        <translation>Punkte vergeben</translation>
    </message>
    <message>
        <source>Speed versus size computed</source>
        <translation>Geschwindigkeit gegen Größe berechnet</translation>
    </message>
    <message>
        <source>Loaded and speed versus size computed</source>
        <translation>Geladen und Geschwindigkeit gegen Größe berechnet</translation>
    </message>
    <message>
        <source>Functions to remove found</source>
        <translation>Entbehrliche Funktionen gefunden</translation>
    </message>
    <message>
        <source>Loaded and functions to remove found</source>
        <translation>Geladen und entbehrliche Funktionen gefunden</translation>
    </message>
    <message>
        <source>Loaded and weights computed</source>
        <translation>Geladen und Gewichte berechnet</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>A command is running. Close the window when it has ended?</source>
        <translation>Ein Befehl läuft. Das Fenster schließen, wenn er beendet ist?</translation>
    </message>
    <message>
        <source>Open folder settings dialog</source>
        <translation>Ordnereinstellungen öffnen</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>About Tallyforge</source>
        <translation>Über Tallyforge</translation>
    </message>
    <message>
        <source>Challenge Name</source>
        <translation>Wettbewerb</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Blended</source>
        <translation>Kombiniert</translation>
    </message>
    <message>
        <source>Blended Size Penalty</source>
        <translation>Kombiniert mit Größenabzug</translation>
    </message>
    <message>
        <source>Winners</source>
        <translation>Gewinner</translation>
    </message>
    <message>
        <source>Function Sizes</source>
        <translation>Funktionsgrößen</translation>
    </message>
    <message>
        <source>Speed Versus Size</source>
        <translation>Geschwindigkeit/Größe</translation>
    </message>
    <message>
        <source>Functions To Remove</source>
        <translation>Entbehrliche Funktionen</translation>
    </message>
    <message>
        <source>SubBenchWeight</source>
        <translation>Teiltest-Gewichte</translation>
    </message>
    <message>
        <source>Get &amp;Winners</source>
        <translation>Ge&amp;winner ermitteln</translation>
    </message>
    <message>
        <source>Calculate winners and give points</source>
        <translation>Gewinner ermitteln und Punkte vergeben</translation>
    </message>
    <message>
        <source>Create &amp;Spreadsheets</source>
        <translation>Arbeits&amp;mappe erstellen</translation>
    </message>
    <message>
        <source>Create Excel spreadsheet</source>
        <translation>Excel-Arbeitsmappe erstellen</translation>
    </message>
    <message>
        <source>Create &amp;Report</source>
        <translation>Be&amp;richt erstellen</translation>
    </message>
    <message>
        <source>Write the results as one web page</source>
        <translation>Die Ergebnisse als eine Webseite schreiben</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Close Tallyforge</source>
        <translation>Tallyforge schließen</translation>
    </message>
    <message>
        <source>Load &amp;File</source>
        <translation>&amp;Datei laden</translation>
    </message>
    <message>
        <source>Load one file</source>
        <translation>Eine Datei laden</translation>
    </message>
    <message>
        <source>Load &amp;All</source>
        <translation>&amp;Alle laden</translation>
    </message>
    <message>
        <source>Load all files</source>
        <translation>Alle Dateien laden</translation>
    </message>
    <message>
        <source>&amp;Do All</source>
        <translation>Alles aus&amp;führen</translation>
    </message>
    <message>
        <source>Do all : Open all files, calculate winners, give points and save results in Excel spreasheet</source>
        <translation>Alles ausführen: Alle Dateien öffnen, Gewinner ermitteln, Punkte vergeben und die Ergebnisse in einer Excel-Arbeitsmappe speichern</translation>
    </message>
    <message>
        <source>Waiting for another run that writes to %1 ...</source>
        <translation>Warte auf einen anderen Lauf, der nach %1 schreibt …</translation>
    </message>
    <message>
        <source>Create Spreadsheets</source>
        <translation>Arbeitsmappe erstellen</translation>
    </message>
    <message>
        <source>Create Report</source>
        <translation>Bericht erstellen</translation>
    </message>
    <message>
        <source>Show the warnings</source>
        <translation>Die Warnungen zeigen</translation>
    </message>
    <message>
        <source>Warnings</source>
        <translation>Warnungen</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <source>%1 are not kept anywhere: closing loses them. Close all the same?</source>
        <translation>%1 sind nirgends gespeichert: Beim Schließen gehen sie verloren. Trotzdem schließen?</translation>
    </message>
    <message>
        <source>%1 is not kept anywhere: closing loses it. Close all the same?</source>
        <translation>%1 ist nirgends gespeichert: Beim Schließen geht sie verloren. Trotzdem schließen?</translation>
    </message>
    <message>
        <source>Chart saved to %1</source>
        <translation>Diagramm nach %1 gespeichert</translation>
    </message>
    <message>
        <source>Compared with %1</source>
        <translation>Verglichen mit %1</translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation>Vergleich</translation>
    </message>
</context>
<context>
    <name>tallyforge::TOptionsForm</name>
    <message>
        <source>&amp;Exclude RTL Function</source>
        <translation>RTL-Funktion &amp;ausschließen</translation>
    </message>
    <message>
        <source>Also write a &amp;web page</source>
        <translation>Auch eine &amp;Webseite schreiben</translation>
    </message>
    <message>
        <source>Also write CSV fi&amp;les beside the workbook</source>
        <translation>Auch &amp;CSV-Dateien neben die Arbeitsmappe schreiben</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>&amp;File Path</source>
        <translation>&amp;Dateipfad</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>F&amp;olders</source>
        <translation>&amp;Ordner</translation>
    </message>
    <message>
        <source>Workbook fo&amp;rmat</source>
        <translation>&amp;Format der Arbeitsmappe</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
</context>
<context>
    <name>tallyforge::WorkspacePage</name>
    <message>
        <source>Out of date: </source>
        <translation>Veraltet: </translation>
    </message>
    <message>
        <source>&amp;Update: </source>
        <translation>A&amp;ktualisieren: </translation>
    </message>
    <message>
        <source>Function Name</source>
        <translation>Funktionsname</translation>
    </message>
    <message>
        <source>CPU Type</source>
        <translation>CPU-Typ</translation>
    </message>
    <message>
        <source>Speedup Over RTL</source>
        <translation>Beschleunigung gegenüber RTL</translation>
    </message>
    <message>
        <source>Ca&amp;lculate</source>
        <translation>&amp;Berechnen</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Summe</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Benchmark</source>
        <translation>Benchmark</translation>
    </message>
    <message>
        <source>Penalty For Size Constant</source>
        <translation>Konstante des Größenabzugs</translation>
    </message>
    <message>
        <source>&amp;Get Winners</source>
        <translation>&amp;Gewinner ermitteln</translation>
    </message>
    <message>
        <source>Give &amp;Points</source>
        <translation>&amp;Punkte vergeben</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Ziel</translation>
    </message>
    <message>
        <source>Winner Function</source>
        <translation>Gewinnerfunktion</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Autor</translation>
    </message>
    <message>
        <source>Targets</source>
        <translation>Ziele</translation>
    </message>
    <message>
        <source>Winners</source>
        <translation>Gewinner</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Punkte</translation>
    </message>
    <message>
        <source>Size Penalty</source>
        <translation>Größenabzug</translation>
    </message>
    <message>
        <source>RTL Replacement Winner</source>
        <translation>Gewinner als RTL-Ersatz</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>Relative Speed</source>
        <translation>Relative Geschwindigkeit</translation>
    </message>
    <message>
        <source>Instructionset</source>
        <translation>Befehlssatz</translation>
    </message>
    <message>
        <source>PenaltyForSize</source>
        <translation>Größenabzug</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>Behalten</translation>
    </message>
    <message>
        <source>Candidates for Removal</source>
        <translation>Kandidaten zum Entfernen</translation>
    </message>
    <message>
        <source>Can be Removed</source>
        <translation>Entfernbar</translation>
    </message>
    <message>
        <source>Sum</source>
        <translation>Summe</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>Gewicht</translation>
    </message>
</context>
</TS>
