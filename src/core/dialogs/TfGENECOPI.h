#pragma once
// "Copiar datos desde la empresa ...": copies the rows a window shows (its table's range and
// filters), with the lines of each header in any number of line tables, into the same tables
// of other companies the user may work with. Each destination company is copied in one
// transaction over all its tables: a failure leaves that company as it was, the others go on,
// and the end report names each company's outcome. The same dialog, reduced, picks the
// companies of a consolidation.

#include "platform/ui/Form.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QWidget;
class TBitBtn;
class TXOQTable;

class TfGENECOPI : public TForm
{
    Q_OBJECT
public:
    explicit TfGENECOPI(QWidget* parent = nullptr);

    QWidget* PanelEmpresaOrigen = nullptr;
    QLabel* EditEmpresaOrigen = nullptr;
    QLabel* LabelLista = nullptr;
    QListWidget* ListaEmpresas = nullptr;
    QWidget* PanelMetodo = nullptr;
    QRadioButton* AgregarYSustituir = nullptr;
    QRadioButton* Agregar = nullptr;
    QRadioButton* Sustituir = nullptr;
    QCheckBox* MantenerConsistencia = nullptr;
    TBitBtn* pbConforme = nullptr;
    TBitBtn* pbCancelar = nullptr;
    int AlturaPanelMetodo = 0;

    // Copies the table's current rows; "SinPreguntar" in the options skips both questions.
    // True when every chosen company was copied.
    bool CopiarRegistrosAOtrasEmpresas(TXOQTable* Tabla, const QString& Opciones = {});
    // A header table and its line tables (details of the header), copied in the order given.
    bool CopiarRegistrosAOtrasEmpresasCabLin(TXOQTable* Cabecera, const QList<TXOQTable*>& Lineas);
    // The company codes chosen for a consolidation; empty when cancelled or none chosen.
    QList<int> SeleccionarEmpresasConsolidar();

    // The companies the active user may work with (code, name), in the order of EMPRESA: those
    // of the Empresas list of his profile user.
    static QList<QPair<int, QString>> EmpresasDelUsuario();
    // The copy itself, after the dialog: each destination is checked again against the user's
    // companies (the active one never is one), copied in its own transaction and reported.
    // Metodo: "Agregar/Sustituir", "Agregar" or "Sustituir".
    bool CopiarAEmpresas(TXOQTable* Cabecera, const QList<TXOQTable*>& Lineas,
                         const QList<int>& Empresas, const QString& Metodo, bool Consistencia);
    // The end report of the last copy, one line per company.
    QString Informe;
    // Run in each company's transaction after its tables were copied (database name given):
    // the calling window takes out of the copied rows what must not leave this company. A
    // false answer undoes that company's copy.
    std::function<bool(const QString& BaseDatos)> LimpiezaDestino;
    // Rows that must go through a service of their own in the destination (stock movements,
    // numbered and balanced by that company's ledger) are copied by the calling window, one
    // company at a time and all or nothing there; the dialog still asks the companies and the
    // method, checks them and reports. Metodo as for CopiarAEmpresas.
    std::function<bool(int Empresa, const QString& Metodo)> CopiaPropia;

private:
    bool Copiar(TXOQTable* Cabecera, const QList<TXOQTable*>& Lineas, const QString& Opciones);
    // Fills the list ("Todas" first); the active company too when Incluida.
    void LlenarLista(bool ActivaIncluida);
    QList<int> Elegidas() const;
    QString MetodoElegido() const;
    // One company: the destination tables ready, then every statement in one transaction.
    bool CopiarAEmpresa(TXOQTable* Cabecera, const QList<TXOQTable*>& Lineas, int Empresa,
                        const QString& Metodo, bool Consistencia);
    bool TablaDestinoLista(TXOQTable* Origen, int Empresa);

    QList<QPair<int, QString>> m_empresas;
};
