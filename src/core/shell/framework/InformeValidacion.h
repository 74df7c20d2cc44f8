#pragma once
// The viewer of validation reports and small HTML texts. The reports' texts are written by the
// data layer (core/data/routines/TextosHTML.h) and shown through its hooks
// (VerDetalleListaErrores, VisorDetalleHTML); the page is shown in a text browser that runs
// no scripts and loads nothing, local or remote.

#include "core/data/module/InteraccionDatos.h"
#include "core/data/routines/TextosHTML.h"

#include <QDialog>
#include <QString>
#include <QTextBrowser>

#include <functional>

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
