#pragma once
// A window over the one row of a parameters table (global, stock, sales...): pages of data
// controls described by a table of columns, "&Grabar" and "&Cancelar", the default row written
// when the table is empty, and the program reading the row again when the window closes, so
// unsaved edits never reach it. Each parameters window derives from it and adds only what is
// its own (lookups, enabling rules, checks before saving).

#include "platform/ui/Form.h"

#include <QHash>
#include <QStringList>

class QFormLayout;
class TBitBtn;
class TDBLookupComboBox;
class TPageControl;
class TSqlConnection;
class TXOQDataSource;
class TXOQTable;

// How a column is edited: a text, a drop-down list, a list that also takes typing, a memo, a
// check box ("SI"/"NO"), a pick from another table's rows.
enum class TTipoControlParametro { Texto, Lista, ListaEditable, Memo, Casilla, Busqueda };

struct TControlParametro {
    const char* pagina;
    const char* columna;
    const char* titulo;
    TTipoControlParametro tipo = TTipoControlParametro::Texto;
    const char* valores = nullptr; // the items of a list, as ValoresLista reads them
};

class TVentanaParametros : public TForm
{
    Q_OBJECT
public:
    ~TVentanaParametros() override;

    TXOQTable* Table1 = nullptr;
    TXOQDataSource* DataSource1 = nullptr;
    TPageControl* PageControl1 = nullptr;
    TBitBtn* pbGrabar = nullptr;
    TBitBtn* pbCancelar = nullptr;

    // The data control of a column ("Edit" + column), nullptr when the window has none.
    QWidget* Control(const QString& Columna) const { return m_controles.value(Columna); }

public slots:
    void pbGrabarClick(QObject* Sender = nullptr);
    void pbCancelarClick(QObject* Sender = nullptr);

protected:
    // Name, caption and the parameters table ("dbo.PARAALMA").
    TVentanaParametros(QWidget* parent, const QString& Nombre, const QString& Titulo,
                       const QString& Tabla);

    // Called by the derived constructor, in this order: the pages, the row, the end.
    void ConstruirPaginas(const TControlParametro* Controles, int Numero,
                          const QStringList& Paginas);
    void AbrirRegistro();
    void TerminarCreacion();

    // The items of a list column; "|" between them unless the window says otherwise.
    virtual QStringList ValoresLista(const char* Valores) const;
    // The rows a pick column offers (list source, key and shown fields).
    virtual void ConfigurarBusqueda(const QString& Columna, TDBLookupComboBox* Control);
    // What a page adds to its rows once they are built.
    virtual void PaginaConstruida(const QString& Titulo, QWidget* Contenido, QFormLayout* Filas);
    // Writes the row a company without one starts with, inside the caller's transaction.
    virtual void CrearRegistroPorDefecto(TSqlConnection& Conexion) = 0;
    // False keeps the window open (the check has said why).
    virtual bool ValidarAntesDeGrabar() { return true; }
    // After the row is posted, before the framework's close question.
    virtual void DespuesDeGrabar() {}
    // The program reads the row again (also when the window closes without saving).
    virtual void ReleerParametros() = 0;

    // A table the window picks values from ("Monedas" on "dbo.MONEDA") and its data source,
    // named DataSource + Nombre.
    TXOQDataSource* CrearTablaBusqueda(const QString& Nombre, const QString& Tabla,
                                       TXOQTable*& Destino);
    // Every control's pending text into the row.
    void TomarEdiciones();
    bool EnEdicion() const;
    // Puts the row in edit state; false when there is no row to edit.
    bool PonerEnEdicion();

private:
    void ConstruirPagina(const QString& Titulo, const TControlParametro* Controles, int Numero);
    QWidget* CrearControl(const TControlParametro& c, QWidget* Contenido);
    void Releer();

    QHash<QString, QWidget*> m_controles;
};
