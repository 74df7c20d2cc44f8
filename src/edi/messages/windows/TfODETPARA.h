#pragma once
// "Parámetros de EDI": the company's one row of EDI parameters (PARAODET): the folders of
// received, processed, generated and sent messages, the company's own EDI identifier, the data
// of Odette transport labels, the Zove Net settings and the connection data of the EDI
// providers. An empty table gets its row when the window opens; saving offers to restart the
// program, and the EDI module reads the row again when the window closes. Passwords are never
// shown: the Zove Net key is typed into an empty masked box and stored encrypted, and the
// providers' access keys are typed masked in the section editor and stored encrypted.

#include "core/shell/framework/VentanaParametros.h"

#include <functional>

class QLineEdit;
class TDBMemo;

class TfODETPARA : public TVentanaParametros
{
    Q_OBJECT
public:
    explicit TfODETPARA(QWidget* parent = nullptr);

    TDBMemo* EditCfgEDI = nullptr;
    QLineEdit* EditClaveAccesoZOVENET = nullptr;
    TBitBtn* pbEditar_CfgEDI = nullptr;

    // The section chooser (parameters, offered lines), the key editor (defaults, current lines,
    // title, column titles, value lists, parameters) and the folder dialog (title, folder in and
    // out, options); the framework's dialogs unless replaced (tests).
    std::function<QString(const QString&, const QString&)> SeleccionSeccion;
    std::function<QString(const QString&, const QString&, const QString&, const QString&,
                          const QString&, const QString&)>
        EditorINI;
    std::function<bool(const QString&, QString&, const QString&)> DialogoCarpeta;

    // The memo with the section's body replaced by NuevoTexto (or the section added at the end):
    // only the first section of that name changes, whatever the other bodies hold.
    static QString ReemplazarSeccionCfgEDI(const QString& CfgEDI, const QString& Seccion,
                                           const QString& NuevoTexto);

public slots:
    void pbEditar_CfgEDIClick(QObject* Sender = nullptr);
    // The folder of a column chosen with the folder dialog under that title.
    void ExaminarCarpeta(const QString& Columna, const QString& Titulo);

protected:
    void PaginaConstruida(const QString& Titulo, QWidget* Contenido, QFormLayout* Filas) override;
    void CrearRegistroPorDefecto(TSqlConnection& Conexion) override;
    bool ValidarAntesDeGrabar() override;
    void DespuesDeGrabar() override;
    void ReleerParametros() override;

private:
    void EscribirValoresZoveNetSiVacios();
};
