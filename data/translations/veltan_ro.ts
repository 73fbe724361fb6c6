<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ro_RO">
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anulează</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Da</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nu</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Închide</translation>
    </message>
</context>
<context>
    <name>veltan::AxesDialog</name>
    <message>
        <source>Scale</source>
        <translation>Scara</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>Minim</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Maxim</translation>
    </message>
    <message>
        <source>Base</source>
        <translation>Baza</translation>
    </message>
    <message>
        <source>X axis</source>
        <translation>Axa X</translation>
    </message>
    <message>
        <source>Y axis</source>
        <translation>Axa Y</translation>
    </message>
    <message>
        <source>Logarithmic</source>
        <translation>Logaritmică</translation>
    </message>
    <message>
        <source>A limit is a number, or Auto to take it from the curves.</source>
        <translation>Limita este un număr sau Auto pentru a o lua din curbe.</translation>
    </message>
    <message>
        <source>Type a number, or Auto for a limit.</source>
        <translation>Introduceți un număr sau Auto pentru limită.</translation>
    </message>
</context>
<context>
    <name>veltan::HelpViewer</name>
    <message>
        <source>Help</source>
        <translation>Ajutor</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Căutare</translation>
    </message>
    <message>
        <source>&lt; Back</source>
        <translation>&lt; Înapoi</translation>
    </message>
    <message>
        <source>Forward &gt;</source>
        <translation>Înainte &gt;</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Cuprins</translation>
    </message>
    <message>
        <source>Nothing found</source>
        <translation>Nimic găsit</translation>
    </message>
</context>
<context>
    <name>veltan::Printing</name>
    <message>
        <source>Print to a PDF file</source>
        <translation>Tipărire într-un fișier PDF</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>Fișiere PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Tipărește</translation>
    </message>
    <message>
        <source>The print could not be started: %1</source>
        <translation>Tipărirea nu a putut începe: %1</translation>
    </message>
    <message>
        <source>%1 already exists. Replace it?</source>
        <translation>%1 există deja. Îl înlocuiți?</translation>
    </message>
</context>
<context>
    <name>veltan::QtHost</name>
    <message>
        <source>Error</source>
        <translation>Eroare</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Mesaj</translation>
    </message>
</context>
<context>
    <name>veltan::RS232Page</name>
    <message>
        <source>Close</source>
        <translation>Închide</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Deschide</translation>
    </message>
    <message>
        <source>closed</source>
        <translation>închis</translation>
    </message>
    <message>
        <source>Port: %1
Sent: %2 (last %3)
Received: %4 (last %5)</source>
        <translation>Port: %1
Trimise: %2 (ultimul %3)
Primite: %4 (ultimul %5)</translation>
    </message>
    <message>
        <source>Set up</source>
        <translation>Config.</translation>
    </message>
    <message>
        <source>Delays</source>
        <translation>Întârzieri</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Verificare</translation>
    </message>
    <message>
        <source>Open port</source>
        <translation>Deschide portul</translation>
    </message>
</context>
<context>
    <name>veltan::RunTimePanel</name>
    <message>
        <source>Param.</source>
        <translation>Param.</translation>
    </message>
    <message>
        <source>Val.</source>
        <translation>Val.</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>Gol</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Modificare</translation>
    </message>
</context>
<context>
    <name>veltan::SchemePrint</name>
    <message>
        <source>The scheme is empty: nothing to print.</source>
        <translation>Schema este goală: nimic de tipărit.</translation>
    </message>
    <message>
        <source>Printing...</source>
        <translation>Tipărire...</translation>
    </message>
</context>
<context>
    <name>veltan::TDCompositionForm</name>
    <message>
        <source>D Composition</source>
        <translation>D Composition</translation>
    </message>
    <message>
        <source>5 and more</source>
        <translation>5 and more</translation>
    </message>
    <message>
        <source>Can&apos;t determine</source>
        <translation>Can't determine</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>Legend</translation>
    </message>
    <message>
        <source>Number of Right roots:</source>
        <translation>Number of Right roots:</translation>
    </message>
</context>
<context>
    <name>veltan::TDiscrip</name>
    <message>
        <source>Enter the descriptions of the blocks</source>
        <translation>Introduceți descrierea blocurilor</translation>
    </message>
    <message>
        <source>Block No</source>
        <translation>Nr. blocului</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Explicație</translation>
    </message>
    <message>
        <source>Block explanations</source>
        <translation>Explicațiile elementelor</translation>
    </message>
    <message>
        <source>Block names</source>
        <translation>Denumirile elementelor</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Denumirea</translation>
    </message>
    <message>
        <source>Label below</source>
        <translation>Eticheta dedesubt</translation>
    </message>
    <message>
        <source>Label above</source>
        <translation>Eticheta deasupra</translation>
    </message>
    <message>
        <source>6 (recommended)</source>
        <translation>6 (recomandat)</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplică</translation>
    </message>
    <message>
        <source>Put the descriptions on the scheme</source>
        <translation>Pune explicațiile pe schemă</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Ieșire</translation>
    </message>
    <message>
        <source>Put the descriptions on the scheme and close the window</source>
        <translation>Pune explicațiile pe schemă și închide fereastra</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Reîmprospătează</translation>
    </message>
    <message>
        <source>Refresh the list of blocks after the scheme has changed</source>
        <translation>Reîmprospătează lista blocurilor după schimbarea schemei</translation>
    </message>
    <message>
        <source>To type a blank, press Ctrl+Space</source>
        <translation>Pentru un spațiu apăsați Ctrl+Spațiu</translation>
    </message>
    <message>
        <source>Block No %1</source>
        <translation>Blocul nr. %1</translation>
    </message>
</context>
<context>
    <name>veltan::TFormGraphPg</name>
    <message>
        <source>Open</source>
        <translation>Deschide</translation>
    </message>
    <message>
        <source>pnt files (*.pnt);;all files (*.*)</source>
        <translation>fișiere pnt (*.pnt);;toate fișierele (*.*)</translation>
    </message>
    <message>
        <source>The points could not be written to %1: %2</source>
        <translation>Punctele nu au putut fi scrise în %1: %2</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Salvează ca</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Deschide...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Salvează</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Salvează &amp;ca...</translation>
    </message>
    <message>
        <source>Print Pre&amp;view...</source>
        <translation>&amp;Previzualizare...</translation>
    </message>
    <message>
        <source>P&amp;rint Setup...</source>
        <translation>&amp;Configurare imprimare...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Tipărește...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>I&amp;eșire</translation>
    </message>
    <message>
        <source>C&amp;reate</source>
        <translation>C&amp;rează</translation>
    </message>
    <message>
        <source>Des&amp;troy</source>
        <translation>Dis&amp;truge</translation>
    </message>
    <message>
        <source>&amp;Title</source>
        <translation>&amp;Titlu</translation>
    </message>
    <message>
        <source>&amp;Main Comments</source>
        <translation>&amp;Comentariul principal</translation>
    </message>
    <message>
        <source>Fo&amp;nt</source>
        <translation>Fo&amp;nt</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Scara</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fișier</translation>
    </message>
    <message>
        <source>Comme&amp;nts</source>
        <translation>Come&amp;ntarii</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Mărire</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Micșorare</translation>
    </message>
    <message>
        <source>&amp;Solve</source>
        <translation>&amp;Rezolvare</translation>
    </message>
    <message>
        <source>&amp;Arithmetic</source>
        <translation>&amp;Aritmetică</translation>
    </message>
    <message>
        <source>&amp;Points</source>
        <translation>&amp;Puncte</translation>
    </message>
    <message>
        <source>&amp;Comments</source>
        <translation>&amp;Comentarii</translation>
    </message>
    <message>
        <source>&amp;Normalis</source>
        <translation>&amp;Normare</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>Ș&amp;terge</translation>
    </message>
    <message>
        <source>&amp;Esc</source>
        <translation>&amp;Ieșire</translation>
    </message>
    <message>
        <source>Curve</source>
        <translation>Curba</translation>
    </message>
    <message>
        <source>Drag a rectangle over the plot to look at it closer</source>
        <translation>Trageți un dreptunghi peste grafic pentru a-l mări</translation>
    </message>
    <message>
        <source>Back to the curve before the last zoom</source>
        <translation>Înapoi la curba de dinaintea ultimei măriri</translation>
    </message>
    <message>
        <source>Point cursor</source>
        <translation>Cursorul punctelor</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titlu</translation>
    </message>
    <message>
        <source>Main Comments</source>
        <translation>Comentariul principal</translation>
    </message>
    <message>
        <source>Graph viewer</source>
        <translation>Vizualizarea graficelor</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>Gol</translation>
    </message>
    <message numerus="yes">
        <source>%n point(s)</source>
        <translation>
            <numerusform>%n punct</numerusform>
            <numerusform>%n puncte</numerusform>
            <numerusform>%n de puncte</numerusform>
        </translation>
    </message>
    <message>
        <source>Comment %1</source>
        <translation>Comentariu %1</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Step &amp;characteristics...</source>
        <translation>&amp;Caracteristicile răspunsului...</translation>
    </message>
    <message>
        <source>Rise and settling time, overshoot and peak of the current curve</source>
        <translation>Timpul de creștere și de stabilizare, suprareglarea și vârful curbei curente</translation>
    </message>
    <message>
        <source>Step characteristics</source>
        <translation>Caracteristicile răspunsului la treaptă</translation>
    </message>
    <message>
        <source>Settling band, % of the final value:</source>
        <translation>Banda de stabilizare, % din valoarea finală:</translation>
    </message>
    <message>
        <source>Label axes with &amp;values</source>
        <translation>&amp;Valori pe axe</translation>
    </message>
    <message>
        <source>Write the values at the ticks instead of multiples of the scale captions</source>
        <translation>Scrie valorile la diviziuni în locul multiplilor scării</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Vizualizare</translation>
    </message>
    <message>
        <source>The picture could not be written to %1: %2</source>
        <translation>Imaginea nu a putut fi scrisă în %1: %2</translation>
    </message>
    <message>
        <source>The picture could not be written to %1.</source>
        <translation>Imaginea nu a putut fi scrisă în %1.</translation>
    </message>
    <message>
        <source>Save Picture</source>
        <translation>Salvează imaginea</translation>
    </message>
    <message>
        <source>PNG pictures (*.png);;SVG drawings (*.svg)</source>
        <translation>Imagini PNG (*.png);;Desene SVG (*.svg)</translation>
    </message>
    <message>
        <source>Save P&amp;icture...</source>
        <translation>Salvează &amp;imaginea...</translation>
    </message>
    <message>
        <source>&amp;Phase in degrees</source>
        <translation>&amp;Faza în grade</translation>
    </message>
</context>
<context>
    <name>veltan::TFormMain</name>
    <message>
        <source>About VELTAN</source>
        <translation>Despre VELTAN</translation>
    </message>
    <message>
        <source>VELTAN — a workbench for the study and design of automatic control systems.</source>
        <translation>VELTAN — mediu pentru studiul și proiectarea sistemelor de reglare automată.</translation>
    </message>
    <message>
        <source>Real time</source>
        <translation>Timp real</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fișier</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editare</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Lansare</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Opțiuni</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Instrumente</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Ajutor</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Limba</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Timp</translation>
    </message>
    <message>
        <source>Step: Variable</source>
        <translation>Pas: Variabil</translation>
    </message>
    <message>
        <source>Step: Constant</source>
        <translation>Pas: Constant</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nou</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Deschide...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Salvează</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Salvează &amp;ca...</translation>
    </message>
    <message>
        <source>Print Preview</source>
        <translation>Previzualizare</translation>
    </message>
    <message>
        <source>Printer Setup</source>
        <translation>Configurare imprimantă</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Tipărește...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>I&amp;eșire</translation>
    </message>
    <message>
        <source>&amp;Bank of Blocks</source>
        <translation>&amp;Banca de blocuri</translation>
    </message>
    <message>
        <source>Scheme editor</source>
        <translation>Editorul schemelor</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Anulează</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Refă</translation>
    </message>
    <message>
        <source>Refresh screen</source>
        <translation>Reîmprospătează ecranul</translation>
    </message>
    <message>
        <source>Labels and text comments</source>
        <translation>Etichete și comentarii</translation>
    </message>
    <message>
        <source>&amp;Solve</source>
        <translation>&amp;Rezolvare</translation>
    </message>
    <message>
        <source>&amp;Change Parameters</source>
        <translation>&amp;Modifică parametrii</translation>
    </message>
    <message>
        <source>C&amp;haracteristics</source>
        <translation>&amp;Caracteristici</translation>
    </message>
    <message>
        <source>S&amp;tability</source>
        <translation>S&amp;tabilitate</translation>
    </message>
    <message>
        <source>&amp;Quality</source>
        <translation>Ca&amp;litate</translation>
    </message>
    <message>
        <source>R&amp;oots</source>
        <translation>Răd&amp;ăcini</translation>
    </message>
    <message>
        <source>Optim &amp;Max A(w)</source>
        <translation>Optim &amp;Max A(w)</translation>
    </message>
    <message>
        <source>Oth&amp;er</source>
        <translation>A&amp;ltele</translation>
    </message>
    <message>
        <source>S&amp;ynthesis</source>
        <translation>S&amp;inteză</translation>
    </message>
    <message>
        <source>&amp;Popov</source>
        <translation>&amp;Popov</translation>
    </message>
    <message>
        <source>Automatic arrows</source>
        <translation>Săgeți automate</translation>
    </message>
    <message>
        <source>Element in the centre of the working area</source>
        <translation>Elementul în centrul zonei de lucru</translation>
    </message>
    <message>
        <source>Hints</source>
        <translation>Indicii</translation>
    </message>
    <message>
        <source>Block explanations</source>
        <translation>Explicațiile elementelor</translation>
    </message>
    <message>
        <source>Block names</source>
        <translation>Denumirile elementelor</translation>
    </message>
    <message>
        <source>Time of &amp;Progress</source>
        <translation>Timpul &amp;procesului</translation>
    </message>
    <message>
        <source>&amp;Constant</source>
        <translation>&amp;Constant</translation>
    </message>
    <message>
        <source>&amp;Variable</source>
        <translation>&amp;Variabil</translation>
    </message>
    <message>
        <source>&amp;English</source>
        <translation>&amp;Engleză</translation>
    </message>
    <message>
        <source>&amp;Russian</source>
        <translation>&amp;Rusă</translation>
    </message>
    <message>
        <source>R&amp;omanian</source>
        <translation>R&amp;omână</translation>
    </message>
    <message>
        <source>&amp;Path...</source>
        <translation>&amp;Cale...</translation>
    </message>
    <message>
        <source>&amp;Calculator</source>
        <translation>&amp;Calculator</translation>
    </message>
    <message>
        <source>Maximize / restore</source>
        <translation>Maximizează / restabilește</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Cuprins</translation>
    </message>
    <message>
        <source>&amp;Search for Help On...</source>
        <translation>&amp;Căutare în ajutor...</translation>
    </message>
    <message>
        <source>&amp;How to Use Help</source>
        <translation>&amp;Cum se folosește ajutorul</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Despre...</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nou</translation>
    </message>
    <message>
        <source>Create a new file (Ctrl+N)</source>
        <translation>Creează un fișier nou (Ctrl+N)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Deschide</translation>
    </message>
    <message>
        <source>Open a file (Ctrl+O)</source>
        <translation>Deschide un fișier (Ctrl+O)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salvează</translation>
    </message>
    <message>
        <source>Save the scheme (Ctrl+S)</source>
        <translation>Salvează schema (Ctrl+S)</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editare</translation>
    </message>
    <message>
        <source>Edit regime (Ctrl+E)</source>
        <translation>Regim de editare (Ctrl+E)</translation>
    </message>
    <message>
        <source>Bank</source>
        <translation>Banca</translation>
    </message>
    <message>
        <source>Bank of blocks (F2)</source>
        <translation>Banca de blocuri (F2)</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>Editor</translation>
    </message>
    <message>
        <source>Scheme editor (Ctrl+A)</source>
        <translation>Editorul schemelor (Ctrl+A)</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Anulează</translation>
    </message>
    <message>
        <source>Undo (Ctrl+Z)</source>
        <translation>Anulează (Ctrl+Z)</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Refă</translation>
    </message>
    <message>
        <source>Redo (Ctrl+Y)</source>
        <translation>Refă (Ctrl+Y)</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Lansare</translation>
    </message>
    <message>
        <source>Compile the scheme (Ctrl+R)</source>
        <translation>Compilează schema (Ctrl+R)</translation>
    </message>
    <message>
        <source>Solve</source>
        <translation>Rezolvare</translation>
    </message>
    <message>
        <source>Solution (F6)</source>
        <translation>Rezolvare (F6)</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Stop the run</source>
        <translation>Oprește procesul</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pauză</translation>
    </message>
    <message>
        <source>Pause the run</source>
        <translation>Suspendă procesul</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuă</translation>
    </message>
    <message>
        <source>Continue the run</source>
        <translation>Continuă procesul</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parametri</translation>
    </message>
    <message>
        <source>Table of parameters</source>
        <translation>Tabelul parametrilor</translation>
    </message>
    <message>
        <source>Calc</source>
        <translation>Calc</translation>
    </message>
    <message>
        <source>Calculator (F8)</source>
        <translation>Calculator (F8)</translation>
    </message>
    <message>
        <source>Real</source>
        <translation>Real</translation>
    </message>
    <message>
        <source>Real-time panel</source>
        <translation>Panoul timpului real</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Salvează ca</translation>
    </message>
    <message>
        <source>scheme (*.shm)</source>
        <translation>schemă (*.shm)</translation>
    </message>
    <message>
        <source>not available in this version.</source>
        <translation>nu este disponibil în această versiune.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiază</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Mută</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anulează</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Decupează</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Lipește</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Șterge</translation>
    </message>
    <message>
        <source>Write to file...</source>
        <translation>Scrie în fișier...</translation>
    </message>
    <message>
        <source>Read from file...</source>
        <translation>Citește din fișier...</translation>
    </message>
    <message>
        <source>Clear screen</source>
        <translation>Curăță ecranul</translation>
    </message>
    <message>
        <source>Write Block To...</source>
        <translation>Scrie blocul în...</translation>
    </message>
    <message>
        <source>Read block from ...</source>
        <translation>Citește blocul din ...</translation>
    </message>
    <message>
        <source>F1-Help F2-Menu Spase-HoldBlock ENTER-PutBlock ESC-MainMenu   Tirvelox-95</source>
        <translation>F1-Ajutor F2-Meniu Spațiu-Ia blocul ENTER-Pune blocul ESC-Meniul principal   Tirvelox-95</translation>
    </message>
    <message>
        <source>Machine time</source>
        <translation>Timp de mașină</translation>
    </message>
    <message>
        <source>In real time</source>
        <translation>În timp real</translation>
    </message>
    <message>
        <source>Machine time or real time</source>
        <translation>Timp de mașină sau timp real</translation>
    </message>
    <message>
        <source>The blocks with parameters: choose one to go to it</source>
        <translation>Blocurile cu parametri: alegeți unul pentru a merge la el</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Mărește</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Micșorare</translation>
    </message>
    <message>
        <source>Actual size (100 %)</source>
        <translation>Mărime reală (100 %)</translation>
    </message>
    <message>
        <source>eraser</source>
        <translation>radieră</translation>
    </message>
    <message>
        <source>Enter puts: %1</source>
        <translation>Enter pune: %1</translation>
    </message>
    <message>
        <source>The element Enter places at the cursor; Space takes the one under the cursor, the bank another</source>
        <translation>Elementul pe care Enter îl pune la cursor; Spațiu îl ia pe cel de sub cursor, banca altul</translation>
    </message>
    <message>
        <source>Enter opens the block at the cursor</source>
        <translation>Enter deschide blocul de la cursor</translation>
    </message>
    <message>
        <source>Enter takes the chosen block</source>
        <translation>Enter ia blocul ales</translation>
    </message>
    <message>
        <source>Want it to scale? Look at the map! ..:_Title</source>
        <translation>Vreți la scară? Priviți harta! ..:_Title</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertisment</translation>
    </message>
    <message>
        <source>The scheme has not been saved. Save it?</source>
        <translation>Schema nu a fost salvată. O salvați?</translation>
    </message>
    <message>
        <source>The file %1 ends early: blocks whose parameters it lacks keep their defaults (%2 of them). Saving the scheme writes these defaults into the file.</source>
        <translation>Fișierul %1 se termină prea devreme: blocurile ai căror parametri lipsesc păstrează valorile implicite (%2). La salvarea schemei aceste valori sunt scrise în fișier.</translation>
    </message>
    <message>
        <source>Run finished: %1 steps, %2 s</source>
        <translation>Calcul terminat: %1 pași, %2 s</translation>
    </message>
    <message>
        <source>Unknown error! No calculator!</source>
        <translation>Eroare necunoscută! Nu există calculator!</translation>
    </message>
    <message>
        <source>Calculator not found!</source>
        <translation>Calculatorul nu a fost găsit!</translation>
    </message>
    <message>
        <source>  Attention! When the test scheme is loaded
the current scheme will be lost.   Continue?</source>
        <translation>  Atenție! La încărcarea schemei de test
schema curentă va fi pierdută.   Continuați?</translation>
    </message>
    <message>
        <source>Erased: %1. Ctrl+Z brings it back.</source>
        <translation>Șters: %1. Ctrl+Z îl readuce.</translation>
    </message>
    <message>
        <source>a line ends in an empty cell</source>
        <translation>o linie se termină într-o celulă goală</translation>
    </message>
    <message>
        <source>a line leaves the grid</source>
        <translation>o linie iese din rețea</translation>
    </message>
    <message>
        <source>a line meets a block without an arrow</source>
        <translation>o linie ajunge la un bloc fără săgeată</translation>
    </message>
    <message>
        <source>two line pieces do not join</source>
        <translation>două bucăți de linie nu se unesc</translation>
    </message>
    <message>
        <source>an arrow points at no block</source>
        <translation>o săgeată nu indică niciun bloc</translation>
    </message>
    <message>
        <source>two sources on one input: this block takes one input only</source>
        <translation>două surse pe o intrare: acest bloc are o singură intrare</translation>
    </message>
    <message>
        <source>a source block is fed by another block</source>
        <translation>un bloc sursă primește semnalul altui bloc</translation>
    </message>
    <message>
        <source>the phase plane needs exactly one input</source>
        <translation>planul fazelor are nevoie de exact o intrare</translation>
    </message>
    <message>
        <source>a feedback loop without a dynamic block to open it</source>
        <translation>o buclă de reacție fără un element dinamic care s-o deschidă</translation>
    </message>
    <message>
        <source>this element is wrongly connected</source>
        <translation>acest element este conectat greșit</translation>
    </message>
    <message>
        <source>cell %1, %2</source>
        <translation>celula %1, %2</translation>
    </message>
    <message>
        <source>block %1 (%2)</source>
        <translation>blocul %1 (%2)</translation>
    </message>
    <message>
        <source>Error at %1: %2. The faulty cells are marked red.</source>
        <translation>Eroare la %1: %2. Celulele greșite sunt marcate cu roșu.</translation>
    </message>
    <message>
        <source> Block : </source>
        <translation> Bloc : </translation>
    </message>
    <message>
        <source>&amp;Load the test scheme</source>
        <translation>Încarcă schema de &amp;test</translation>
    </message>
    <message>
        <source>&amp;Description</source>
        <translation>&amp;Descriere</translation>
    </message>
    <message>
        <source>&amp;About Help</source>
        <translation>&amp;Despre ajutor</translation>
    </message>
    <message>
        <source>Optimization: %1 evaluations, best criterion %2</source>
        <translation>Optimizare: %1 evaluări, cel mai bun criteriu %2</translation>
    </message>
    <message>
        <source>Optimization C&amp;riterion</source>
        <translation>C&amp;riteriul optimizării</translation>
    </message>
    <message>
        <source>Optimization criterion: %1</source>
        <translation>Criteriul optimizării: %1</translation>
    </message>
    <message>
        <source>Optimization</source>
        <translation>Optimizare</translation>
    </message>
    <message>
        <source>The search found better values (criterion %1):
%2

Keep them? Undo brings the old values back.</source>
        <translation>Căutarea a găsit valori mai bune (criteriul %1):
%2

Le păstrați? Anularea (Undo) readuce valorile vechi.</translation>
    </message>
    <message>
        <source>This run takes %1 steps (Time(s) / Step(s)) and may last very long. Start it?</source>
        <translation>Această rulare are %1 pași (Time(s) / Step(s)) și poate dura foarte mult. O porniți?</translation>
    </message>
    <message>
        <source>Analysis results on the scheme</source>
        <translation>Rezultatele analizei pe schemă</translation>
    </message>
    <message>
        <source>Nothing reached block %1: none of its inputs is connected, so it recorded no curve. Draw a line into it and solve again.</source>
        <translation>Nimic nu a ajuns la blocul %1: nicio intrare a sa nu este conectată, deci nu a înregistrat nicio curbă. Trageți o linie spre el și rezolvați din nou.</translation>
    </message>
    <message>
        <source>Block %1: %2</source>
        <translation>Blocul %1: %2</translation>
    </message>
    <message>
        <source>ToEdit</source>
        <translation>Spre editare</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fișier</translation>
    </message>
    <message>
        <source>Tool bar</source>
        <translation>Bara de instrumente</translation>
    </message>
    <message>
        <source>Time of work (Ctrl+T: the time of day)</source>
        <translation>Timpul de lucru (Ctrl+T: ora zilei)</translation>
    </message>
    <message>
        <source>Time of day (Ctrl+T: the time of work)</source>
        <translation>Ora zilei (Ctrl+T: timpul de lucru)</translation>
    </message>
    <message>
        <source>Harmonic &amp;linearization</source>
        <translation>&amp;Linearizare armonică</translation>
    </message>
    <message>
        <source>Recorder %1: block %2, %3</source>
        <translation>Înregistratorul %1: blocul %2, %3</translation>
    </message>
    <message>
        <source>Recorder %1: %2</source>
        <translation>Înregistratorul %1: %2</translation>
    </message>
    <message>
        <source>Cannot read the picture %1</source>
        <translation>Imaginea %1 nu poate fi citită</translation>
    </message>
    <message>
        <source>scheme (*.shm *.sht);;picture (*.bmp *.png *.ico *.svg);;all files (*)</source>
        <translation>schemă (*.shm *.sht);;imagine (*.bmp *.png *.ico *.svg);;toate fișierele (*)</translation>
    </message>
</context>
<context>
    <name>veltan::TGMenu21Form</name>
    <message>
        <source>Input Parameters:</source>
        <translation>Introduceti valoarea parametrilor</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>Flag</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Parametrul</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valoare</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not a number. Type a number such as 2.5, 2,5 or -4e-2, with a point or a comma before the decimals; pi after a number multiplies it by pi (2pi).</source>
        <translation>%1: „%2” nu este un număr. Introduceți un număr, de exemplu 2.5, 2,5 sau -4e-2, cu punct sau virgulă înaintea zecimalelor; pi după un număr îl înmulțește cu pi (2pi).</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; cannot be part of a number. A number holds digits, a sign, a point or a comma before the decimals, e before an exponent, and pi.</source>
        <translation>%1: „%2” nu poate face parte dintr-un număr. Un număr are cifre, semn, punct sau virgulă înaintea zecimalelor, e înaintea exponentului și pi.</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>Intrare</translation>
    </message>
    <message>
        <source>w(begin)</source>
        <translation>w(început)</translation>
    </message>
    <message>
        <source>w(end)</source>
        <translation>w(sfârșit)</translation>
    </message>
    <message>
        <source>step</source>
        <translation>pas</translation>
    </message>
    <message>
        <source>log points (0: step)</source>
        <translation>puncte logaritmice (0: pas)</translation>
    </message>
</context>
<context>
    <name>veltan::TGridForm</name>
    <message>
        <source>Parameters</source>
        <translation>Parametri</translation>
    </message>
    <message>
        <source>Block No</source>
        <translation>Nr. blocului</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Denumirea</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Parametrul</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valoare</translation>
    </message>
    <message>
        <source>&amp;Back to the program</source>
        <translation>Înapoi la &amp;program</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Opțiuni</translation>
    </message>
    <message>
        <source>Always on &amp;top</source>
        <translation>Mereu &amp;deasupra</translation>
    </message>
    <message>
        <source>Row &amp;height</source>
        <translation>Înălțimea &amp;rândurilor</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Tipărește...</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number: the value stays as it was. Type a number such as 2.5, 2,5 or -0.04, with a point or a comma before the decimals.</source>
        <translation>„%1” nu este un număr: valoarea rămâne aceeași. Introduceți un număr, de exemplu 2.5, 2,5 sau -0.04, cu punct sau virgulă înaintea zecimalelor.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be part of a number. A number holds digits, a sign, a point or a comma before the decimals, and e before an exponent.</source>
        <translation>„%1” nu poate face parte dintr-un număr. Un număr are cifre, semn, punct sau virgulă înaintea zecimalelor și e înaintea exponentului.</translation>
    </message>
</context>
<context>
    <name>veltan::TMethodForm</name>
    <message>
        <source>Methods</source>
        <translation>Metode</translation>
    </message>
    <message>
        <source>Roots</source>
        <translation>Rădăcini</translation>
    </message>
    <message>
        <source>Functionals</source>
        <translation>Funcționale</translation>
    </message>
    <message>
        <source>Regulators</source>
        <translation>Regulatoare</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>În&amp;chide</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anulează</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progres</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmare</translation>
    </message>
    <message>
        <source>W(jω): amplitude-phase characteristic</source>
        <translation>W(jω): caracteristica amplitudine-fază</translation>
    </message>
    <message>
        <source>A(ω): amplitude characteristic</source>
        <translation>A(ω): caracteristica de amplitudine</translation>
    </message>
    <message>
        <source>20 lg A(ω): logarithmic amplitude</source>
        <translation>20 lg A(ω): amplitudine logaritmică</translation>
    </message>
    <message>
        <source>φ(ω): phase characteristic</source>
        <translation>φ(ω): caracteristica de fază</translation>
    </message>
    <message>
        <source>Re W(jω): real part</source>
        <translation>Re W(jω): partea reală</translation>
    </message>
    <message>
        <source>Im W(jω): imaginary part</source>
        <translation>Im W(jω): partea imaginară</translation>
    </message>
    <message>
        <source>Routh criterion</source>
        <translation>Criteriul Routh</translation>
    </message>
    <message>
        <source>Hurwitz criterion</source>
        <translation>Criteriul Hurwitz</translation>
    </message>
    <message>
        <source>Nyquist criterion</source>
        <translation>Criteriul Nyquist</translation>
    </message>
    <message>
        <source>Mikhailov criterion</source>
        <translation>Criteriul Mihailov</translation>
    </message>
    <message>
        <source>Popov&apos;s modified hodograph</source>
        <translation>Hodograful modificat al lui Popov</translation>
    </message>
    <message>
        <source>D-decomposition</source>
        <translation>Descompunerea D</translation>
    </message>
    <message>
        <source>Error coefficients</source>
        <translation>Coeficienții de eroare</translation>
    </message>
    <message>
        <source>P regulator</source>
        <translation>Regulator P</translation>
    </message>
    <message>
        <source>PI regulator</source>
        <translation>Regulator PI</translation>
    </message>
    <message>
        <source>PID regulator</source>
        <translation>Regulator PID</translation>
    </message>
    <message>
        <source>Coefficients by roots</source>
        <translation>Coeficienți după rădăcini</translation>
    </message>
    <message>
        <source>Roots animation</source>
        <translation>Animația rădăcinilor</translation>
    </message>
    <message>
        <source>Integral square estimate</source>
        <translation>Estimarea pătratică integrală</translation>
    </message>
    <message>
        <source>Synthesis of the regulator</source>
        <translation>Sinteza regulatorului</translation>
    </message>
    <message>
        <source>Full page of roots</source>
        <translation>Pagină întreagă de rădăcini</translation>
    </message>
    <message>
        <source>Roots one by one</source>
        <translation>Rădăcini una câte una</translation>
    </message>
    <message>
        <source>Roots overlaid</source>
        <translation>Rădăcini suprapuse</translation>
    </message>
    <message>
        <source>I → min by the coefficients of D(s)</source>
        <translation>I → min după coeficienții lui D(s)</translation>
    </message>
    <message>
        <source>I → min by the roots of D(s)</source>
        <translation>I → min după rădăcinile lui D(s)</translation>
    </message>
    <message>
        <source>I → min for the current D(s)</source>
        <translation>I → min pentru D(s) curent</translation>
    </message>
    <message>
        <source>Roots of the numerator</source>
        <translation>Rădăcinile numărătorului</translation>
    </message>
    <message>
        <source>Roots of the denominator</source>
        <translation>Rădăcinile numitorului</translation>
    </message>
    <message>
        <source>Root field of the numerator</source>
        <translation>Câmpul rădăcinilor numărătorului</translation>
    </message>
    <message>
        <source>Root field of the denominator</source>
        <translation>Câmpul rădăcinilor numitorului</translation>
    </message>
    <message>
        <source>Root field of numerator and denominator</source>
        <translation>Câmpul rădăcinilor numărătorului și numitorului</translation>
    </message>
    <message>
        <source>Transfer function</source>
        <translation>Funcția de transfer</translation>
    </message>
    <message>
        <source>Entry:</source>
        <translation>Intrare:</translation>
    </message>
    <message>
        <source>The number of the block the transfer function starts at; the methods use it until it is changed here</source>
        <translation>Numărul blocului de la care începe funcția de transfer; metodele îl folosesc până este schimbat aici</translation>
    </message>
</context>
<context>
    <name>veltan::TOptimizationForm</name>
    <message>
        <source>Integral(e^2)</source>
        <translation>Integral(e^2)</translation>
    </message>
    <message>
        <source>Int(e^2+tau^2*(de/dt)^2)</source>
        <translation>Int(e^2+tau^2*(de/dt)^2)</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Maxim</translation>
    </message>
    <message>
        <source>T1max(c)</source>
        <translation>T1max(c)</translation>
    </message>
    <message>
        <source>Integral(x^2)</source>
        <translation>Integral(x^2)</translation>
    </message>
    <message>
        <source>User Criterion</source>
        <translation>Criteriul utilizatorului</translation>
    </message>
    <message>
        <source>Poisk &amp;2</source>
        <translation>Căutare &amp;2</translation>
    </message>
    <message>
        <source>Poisk &amp;4</source>
        <translation>Căutare &amp;4</translation>
    </message>
    <message>
        <source>&amp;Nelder-Mid</source>
        <translation>&amp;Nelder-Mead</translation>
    </message>
    <message>
        <source>&amp;Huk-Jivs</source>
        <translation>&amp;Hooke-Jeeves</translation>
    </message>
    <message>
        <source>&amp;Gradient</source>
        <translation>&amp;Gradient</translation>
    </message>
    <message>
        <source>Coordinate &amp;Down</source>
        <translation>&amp;Coborâre pe coordonate</translation>
    </message>
    <message>
        <source>Optimization</source>
        <translation>Optimizare</translation>
    </message>
    <message>
        <source>Criteria</source>
        <translation>Criterii</translation>
    </message>
    <message>
        <source>C&amp;riteria</source>
        <translation>C&amp;riterii</translation>
    </message>
    <message>
        <source>&amp;Method</source>
        <translation>&amp;Metoda</translation>
    </message>
    <message>
        <source>&amp;Limitation</source>
        <translation>&amp;Limitare</translation>
    </message>
    <message>
        <source>A marked parameter must start above 0: the search moves it by a third of its value.</source>
        <translation>Un parametru marcat trebuie să pornească de la o valoare pozitivă: căutarea îl mută cu o treime din valoarea sa.</translation>
    </message>
    <message>
        <source>&amp;Formula</source>
        <translation>&amp;Formula</translation>
    </message>
    <message>
        <source>Var</source>
        <translation>Var</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Parametrul</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Stare</translation>
    </message>
    <message>
        <source>&amp;Optimize</source>
        <translation>&amp;Optimizează</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Anulare</translation>
    </message>
    <message>
        <source>Searching... Esc stops the search.</source>
        <translation>Căutare... Esc oprește căutarea.</translation>
    </message>
    <message>
        <source>Stopping after the evaluation in progress...</source>
        <translation>Oprire după evaluarea în curs...</translation>
    </message>
    <message>
        <source>No parameter is marked: mark the parameters to optimise in their blocks&apos; dialogs.</source>
        <translation>Niciun parametru nu este marcat: marcați parametrii de optimizat în dialogurile blocurilor lor.</translation>
    </message>
</context>
<context>
    <name>veltan::TPathForm</name>
    <message>
        <source>Path</source>
        <translation>Cale</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Răsfoiește...</translation>
    </message>
    <message>
        <source>Choose the working folder</source>
        <translation>Alegeți dosarul de lucru</translation>
    </message>
    <message>
        <source>Schemes</source>
        <translation>Scheme</translation>
    </message>
    <message>
        <source>Diagrams</source>
        <translation>Diagrame</translation>
    </message>
    <message>
        <source>Test schemes</source>
        <translation>Scheme de test</translation>
    </message>
    <message>
        <source>&amp;Default</source>
        <translation>&amp;Implicit</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Anulare</translation>
    </message>
</context>
<context>
    <name>veltan::TPntGridForm</name>
    <message>
        <source>Points</source>
        <translation>Puncte</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Opțiuni</translation>
    </message>
    <message>
        <source>Always on &amp;top</source>
        <translation>Mereu &amp;deasupra</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>Sus în dreapta</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>Sus în stânga</translation>
    </message>
    <message>
        <source>&amp;Normal rows</source>
        <translation>Rânduri &amp;normale</translation>
    </message>
    <message>
        <source>&amp;Large rows</source>
        <translation>Rânduri &amp;mari</translation>
    </message>
    <message>
        <source>&amp;Graph viewer window</source>
        <translation>&amp;Fereastra graficelor</translation>
    </message>
</context>
<context>
    <name>veltan::TPortSettingsForm</name>
    <message>
        <source>Port settings: %1</source>
        <translation>Setările portului: %1</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Fără</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>Impar</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>Par</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>Flag</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Spațiu</translation>
    </message>
    <message>
        <source>Hardware (RTS/CTS)</source>
        <translation>Hardware (RTS/CTS)</translation>
    </message>
    <message>
        <source>Software (XON/XOFF)</source>
        <translation>Software (XON/XOFF)</translation>
    </message>
    <message>
        <source>Bits per second</source>
        <translation>Biți pe secundă</translation>
    </message>
    <message>
        <source>Data bits</source>
        <translation>Biți de date</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>Paritate</translation>
    </message>
    <message>
        <source>Stop bits</source>
        <translation>Biți de stop</translation>
    </message>
    <message>
        <source>Flow control</source>
        <translation>Controlul fluxului</translation>
    </message>
    <message>
        <source>The speed must be a whole number of bits per second</source>
        <translation>Viteza trebuie să fie un număr întreg de biți pe secundă</translation>
    </message>
</context>
<context>
    <name>veltan::TPrePrnForm</name>
    <message>
        <source>Preview</source>
        <translation>Previzualizare</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Ieșire</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Tipărește</translation>
    </message>
    <message>
        <source>Printer Setup</source>
        <translation>Configurare imprimantă</translation>
    </message>
    <message>
        <source>Page Width</source>
        <translation>Lățimea paginii</translation>
    </message>
    <message>
        <source>Whole Page</source>
        <translation>Pagina întreagă</translation>
    </message>
    <message>
        <source>Page:</source>
        <translation>Pagina:</translation>
    </message>
    <message>
        <source>Object:</source>
        <translation>Obiect:</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>Copiază în clipboard</translation>
    </message>
    <message>
        <source>Paste from Clipboard</source>
        <translation>Lipește din clipboard</translation>
    </message>
    <message>
        <source>Open picture in the image editor</source>
        <translation>Deschide imaginea în editorul grafic</translation>
    </message>
    <message>
        <source>The picture could not be saved.</source>
        <translation>Imaginea nu a putut fi salvată.</translation>
    </message>
    <message>
        <source>No program to open pictures was found. The picture is in %1</source>
        <translation>Nu s-a găsit un program pentru imagini. Imaginea se află în %1</translation>
    </message>
</context>
<context>
    <name>veltan::TRegulatorsForm</name>
    <message>
        <source>P    regulator</source>
        <translation>Regulator P</translation>
    </message>
    <message>
        <source>PI   regulator</source>
        <translation>Regulator PI</translation>
    </message>
    <message>
        <source>PID regulator</source>
        <translation>Regulator PID</translation>
    </message>
    <message>
        <source>Regulators Main Calculating</source>
        <translation>Calculul regulatoarelor</translation>
    </message>
    <message>
        <source>Regulator 1</source>
        <translation>Regulatorul 1</translation>
    </message>
    <message>
        <source>Regulator 2</source>
        <translation>Regulatorul 2</translation>
    </message>
    <message>
        <source>&amp;Calculate</source>
        <translation>&amp;Calculează</translation>
    </message>
    <message>
        <source>&lt;&lt; Back</source>
        <translation>&lt;&lt; Înapoi</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>În&amp;chide</translation>
    </message>
</context>
<context>
    <name>veltan::TRootsForm</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Solve</source>
        <translation>Rezolvare</translation>
    </message>
    <message>
        <source>Polynomial roots calculation</source>
        <translation>Calculul rădăcinilor polinomului</translation>
    </message>
    <message>
        <source>Polynomial order</source>
        <translation>Ordinul polinomului</translation>
    </message>
    <message>
        <source>Polynomial coefficients</source>
        <translation>Coeficienții polinomului</translation>
    </message>
    <message>
        <source>Polynomial roots</source>
        <translation>Rădăcinile polinomului</translation>
    </message>
    <message>
        <source>Coefficients</source>
        <translation>Coeficienți</translation>
    </message>
</context>
<context>
    <name>veltan::TSquareFunctionalForm</name>
    <message>
        <source>Square Functional Calculation</source>
        <translation>Calculul funcționalei pătratice</translation>
    </message>
    <message>
        <source>Roots number /  Polinom order</source>
        <translation>Numărul rădăcinilor / ordinul polinomului</translation>
    </message>
    <message>
        <source>Coeficients</source>
        <translation>Coeficienți</translation>
    </message>
    <message>
        <source>Roots</source>
        <translation>Rădăcini</translation>
    </message>
    <message>
        <source>Caracteristic Polinom Roots/Coeficients</source>
        <translation>Rădăcinile/coeficienții polinomului caracteristic</translation>
    </message>
    <message>
        <source>Square Functional Coeficients</source>
        <translation>Coeficienții funcționalei pătratice</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Solve</source>
        <translation>Rezolvare</translation>
    </message>
</context>
<context>
    <name>veltan::TSystemParametersForm</name>
    <message>
        <source>M1(s) order</source>
        <translation>Ordinul M1(s)</translation>
    </message>
    <message>
        <source>N1(s) order</source>
        <translation>Ordinul N1(s)</translation>
    </message>
    <message>
        <source>M3(s) order</source>
        <translation>Ordinul M3(s)</translation>
    </message>
    <message>
        <source>N3(s) order</source>
        <translation>Ordinul N3(s)</translation>
    </message>
    <message>
        <source>System Parameters</source>
        <translation>Parametrii sistemului</translation>
    </message>
    <message>
        <source>W1</source>
        <translation>W1</translation>
    </message>
    <message>
        <source>W3</source>
        <translation>W3</translation>
    </message>
    <message>
        <source>Next &gt;&gt;</source>
        <translation>Înainte &gt;&gt;</translation>
    </message>
    <message>
        <source>%1: coefficient C%2 is not a number</source>
        <translation>%1: coeficientul C%2 nu este un număr</translation>
    </message>
</context>
<context>
    <name>veltan::TTiCountForm</name>
    <message>
        <source>Give the number and values of Ti</source>
        <translation>Dați numărul și valorile Ti</translation>
    </message>
    <message>
        <source>Number of Ti</source>
        <translation>Numărul Ti</translation>
    </message>
    <message>
        <source>Draw the graphs for every Ti</source>
        <translation>Desenează graficele pentru fiecare Ti</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Anulare</translation>
    </message>
    <message>
        <source>Ti%1 is not a number</source>
        <translation>Ti%1 nu este un număr</translation>
    </message>
</context>
<context>
    <name>veltan::TTimeOutsForm</name>
    <message>
        <source>Delay settings</source>
        <translation>Configurarea întârzierilor</translation>
    </message>
    <message>
        <source>Read delays</source>
        <translation>Întârzieri la citire</translation>
    </message>
    <message>
        <source>Maximum interval, ms</source>
        <translation>Interval maxim, ms</translation>
    </message>
    <message>
        <source>Multiplier, ms</source>
        <translation>Multiplicator, ms</translation>
    </message>
    <message>
        <source>Constant, ms</source>
        <translation>Constantă, ms</translation>
    </message>
    <message>
        <source>Write delays</source>
        <translation>Întârzieri la scriere</translation>
    </message>
    <message>
        <source>Set delays</source>
        <translation>Setează întârzierile</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Ieșire</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ajutor</translation>
    </message>
    <message>
        <source>About the read and write delays</source>
        <translation>Despre întârzierile la citire și scriere</translation>
    </message>
    <message>
        <source>The delays are the port&apos;s serial timeouts, in milliseconds.

Maximum interval: the longest pause allowed between two received characters; -1 makes a read return at once with what has arrived.
Read multiplier and constant: a whole read may take multiplier x characters + constant milliseconds.
Write multiplier and constant: the same for a whole write; 0 and 0 set no limit.

The COM-port block sends one character and reads the last one received at every step, so the defaults (-1, 5, 0, 0, 0) suit it.</source>
        <translation>Întârzierile sunt limitele de timp ale portului serial, în milisecunde.

Interval maxim: cea mai lungă pauză permisă între două caractere primite; -1 face ca o citire să returneze imediat ce a sosit.
Multiplicatorul și constanta la citire: o citire întreagă poate dura multiplicator x caractere + constantă milisecunde.
Multiplicatorul și constanta la scriere: la fel pentru o scriere; 0 și 0 înseamnă fără limită.

Blocul COM-port trimite un caracter și citește ultimul caracter primit la fiecare pas, deci valorile implicite (-1, 5, 0, 0, 0) i se potrivesc.</translation>
    </message>
</context>
<context>
    <name>veltan::TTuningTableForm</name>
    <message>
        <source>Regulator synthesis</source>
        <translation>Sinteza regulatorului</translation>
    </message>
    <message>
        <source>Show graph</source>
        <translation>Arată graficul</translation>
    </message>
    <message>
        <source>Ti values...</source>
        <translation>Valorile Ti...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>În&amp;chide</translation>
    </message>
    <message>
        <source>PID regulator, M = %1, alpha = %2</source>
        <translation>Regulator PID, M = %1, alfa = %2</translation>
    </message>
    <message>
        <source>PI regulator, M = %1</source>
        <translation>Regulator PI, M = %1</translation>
    </message>
    <message>
        <source>%1  Kr is not limited by M (any gain keeps the oscillation index)     %2  no Kr found for this Ti (the reason is in the results)</source>
        <translation>%1  Kr nu este limitat de M (orice amplificare păstrează indicele de oscilație)     %2  niciun Kr găsit pentru acest Ti (motivul este în rezultate)</translation>
    </message>
    <message>
        <source>No Kr was found for this Ti: see the results</source>
        <translation>Niciun Kr găsit pentru acest Ti: vedeți rezultatele</translation>
    </message>
    <message>
        <source>Kr is not limited by M for this Ti</source>
        <translation>Kr nu este limitat de M pentru acest Ti</translation>
    </message>
</context>
</TS>
