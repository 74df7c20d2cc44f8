#pragma once
// Validation reports and small HTML texts of the framework.
//
// A validation report is a text of lines separated by CR LF: a line that begins with "$Error$"
// is an error (the process must not go on), one that begins with "$Warning$" a warning (the
// process may go on if the user agrees); other lines are ignored by the renderer. Writers put
// "$Error$ - " or "$Warning$ - " before the message and may decorate the message with
// FmtTextoHTML.
//
// The texts shown come from the data (document numbers, names, database messages), so the
// renderer escapes them and lets through only the tags FmtTextoHTML makes; the page is shown
// in a text browser that runs no scripts and loads nothing, local or remote.

#include <QDialog>
#include <QString>
#include <QTextBrowser>

#include <functional>

// Texto wrapped by every item of Atributos (items separated by ",", compared whole and
// exactly: "Color=Rojo", "Color=Azul", "Color=Verde", "Color=Amarillo", "Color=Cyan",
// "Color=Magenta", "Color=Morado", "Negrita"), each item wrapping the result of the previous
// one. Unknown items are skipped.
QString FmtTextoHTML(const QString& Atributos, const QString& Texto);

// The HTML page of a validation report: each line once (case ignored), errors in red under
// their heading, then warnings in orange under theirs, the markers removed. Empty when the
// report has neither errors nor warnings. FuenteInterfaz: the interface font's name ("Segoe
// UI" when empty).
QString HtmlInformeValidacion(const QString& ListaErrores, const QString& Titulo,
                              const QString& FuenteInterfaz = {});

// Renders the report and shows it in the detail viewer (title Titulo, options
// "Interprete=HTML\r\nFormato=640,480"). An empty page shows nothing.
void VerDetalleListaErrores(const QString& ListaErrores, const QString& Titulo);

// The detail viewer of HTML texts (title, text, options). Not set: TVisorHTML modally.
std::function<void(const QString& Titulo, const QString& Texto, const QString& Opciones)>&
VisorDetalleHTML();

// Plain readable text of an HTML text: line breaks for <br> and <hr>, block tags, scripts,
// styles and every other tag removed, character references decoded, blanks collapsed, at most
// one empty line in a row, trimmed.
QString HtmlToText(const QString& Html);

// Character references (named, decimal and hexadecimal) decoded; unknown ones left as written.
QString DecodificarReferenciasHTML(const QString& Texto);

// A text browser that follows no link and loads no resource: no remote page, no local file,
// no image. Only the page given to it (setHtml, or the one file set with PermitirArchivo)
// is shown.
class TNavegadorHTML : public QTextBrowser
{
    Q_OBJECT
public:
    explicit TNavegadorHTML(QWidget* parent = nullptr);
    // The one local file setSource may read (the temporary page of MostrarTextoEnWebBrowser).
    void PermitirArchivo(const QString& Ruta) { FArchivoPermitido = Ruta; }
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QString FArchivoPermitido;
};

// The viewer window of HTML texts: a browser of the given size ("Formato=w,h" of Opciones,
// 640 by 480 by default) and "&Cerrar".
class TVisorHTML : public QDialog
{
    Q_OBJECT
public:
    TVisorHTML(const QString& Titulo, const QString& Html, const QString& Opciones = {},
               QWidget* parent = nullptr);
    TNavegadorHTML* Navegador() const { return FNavegador; }

private:
    TNavegadorHTML* FNavegador;
};
