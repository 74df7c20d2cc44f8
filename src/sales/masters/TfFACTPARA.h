#pragma once
// "Parámetros de Facturación": the company's invoicing parameters row (PARAFACT) on its pages,
// with the section editor of the tax-authority and transport configuration memos. An empty
// table gets the default row when the window opens; saving offers to restart the program.

#include "platform/ui/Form.h"

#include <QHash>
#include <functional>

class TBitBtn;
class TDBComboBox;
class TDBMemo;
class TPageControl;
class TTabSheet;
class TXOQDataSource;
class TXOQQuery;
class TXOQTable;

class TfFACTPARA : public TForm
{
    Q_OBJECT
public:
    explicit TfFACTPARA(QWidget* parent = nullptr);
    ~TfFACTPARA() override;

    TXOQTable* Table1 = nullptr;
    TXOQDataSource* DataSource1 = nullptr;
    TXOQTable* Series = nullptr;
    TXOQDataSource* DataSourceSeries = nullptr;
    TXOQTable* Empresa = nullptr;
    TXOQDataSource* DataSourceEmpresa = nullptr;
    // The journal-entry masks of the accounting company (the parameters' EmpresaContable).
    TXOQQuery* Mascara = nullptr;
    TXOQDataSource* DataSourceMascara = nullptr;
    TPageControl* PageControl1 = nullptr;
    TTabSheet* PaginaGeneral = nullptr;
    TTabSheet* PagControlRiesgos = nullptr;
    TTabSheet* PagEtiquetas = nullptr;
    TTabSheet* PagCFGOrganismoTributario = nullptr;
    TTabSheet* PagSCRAP = nullptr;
    TTabSheet* PagCFGTransporte = nullptr;
    TDBMemo* EditCfgOrganismoTributario = nullptr;
    TDBMemo* EditCfgTransporte = nullptr;
    TDBComboBox* EditModalidadFacturacion = nullptr;
    TBitBtn* pbGrabar = nullptr;
    TBitBtn* pbCancelar = nullptr;

    // The data control of a column ("Edit" + column).
    QWidget* Control(const QString& Columna) const { return m_controles.value(Columna); }

    // The section chooser (the lines offered; the chosen one, "" for none) and the record
    // editor (defaults, current lines, title, column titles, value lists, parameters); the
    // framework's dialogs unless replaced (tests).
    std::function<QString(const QStringList& Secciones)> ElegirSeccion;
    std::function<QString(const QString&, const QString&, const QString&, const QString&,
                          const QString&, const QString&)>
        EditorINI;

    // The default row when the table is empty.
    static void CrearRegistroSiVacio(class TSqlConnection& Conexion);

public slots:
    void pbGrabarClick(QObject* Sender = nullptr);
    void pbCancelarClick(QObject* Sender = nullptr);
    // The section editor of either memo.
    void EditarSeccionMemo(QObject* Memo);
    void EditModalidadFacturacionChange(QObject* Sender = nullptr);

private:
    void ConstruirControles();
    TTabSheet* ConstruirPagina(const QString& Nombre, const QString& Titulo);
    TDBMemo* Memo(TTabSheet* Pagina, const QString& Columna);
    void AbrirRegistro();
    void AplicarPaginas();
    bool PonerEnEdicion();
    void Releer();
    void LeerMascaras();

    QHash<QString, QWidget*> m_controles;
};
