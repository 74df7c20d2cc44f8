#pragma once
// Building the pages of a record window whose fields are data-aware controls: one row per
// field (label and control) on a page of the window's page control, each control named
// "Edit" + field and bound to the window's data source; and a grid of a table that hangs on
// the record.

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class TDBEdit;
class TDBLookupComboBox;
class TDataSource;
class TPageControl;
class TTabSheet;
class TXOQDBGrid;

// Consulta: a look-up that keeps the field's code and shows a column of another table; its
// Valores are "TABLA|CampoClave|CampoLista" and the constructor's FuenteConsulta gives the
// list of that table.
enum class TTipoCampoFicha { Texto, Lista, ListaAbierta, Memo, Fecha, SoloLectura, Consulta };

struct TCampoFicha {
    const char* Campo;
    const char* Etiqueta;
    TTipoCampoFicha Tipo = TTipoCampoFicha::Texto;
    const char* Valores = nullptr; // "|" between the items of a list
};

// The record's header (key and name edits, "EditCodigo" and "EditNombre") above a page control
// "PageControl1" that fills the body.
TPageControl* CabeceraConPaginas(QWidget* Cuerpo, TDataSource* Fuente, TDBEdit*& EditCodigo,
                                 TDBEdit*& EditNombre);

// A look-up control, not yet bound to its field: Valores as for TTipoCampoFicha::Consulta,
// Fuente gives the list source of the table named there.
TDBLookupComboBox* ControlConsulta(QWidget* Padre, const QString& Valores,
                                   const std::function<TDataSource*(const QString& Tabla)>& Fuente);

class TConstructorFicha
{
public:
    TConstructorFicha(TPageControl* Paginas, TDataSource* Fuente)
        : m_paginas(Paginas)
        , m_fuente(Fuente)
    {
    }
    // A new page with the fields given.
    TTabSheet* Pagina(const QString& Nombre, const QString& Titulo,
                      std::initializer_list<TCampoFicha> Campos);
    // Adds one control (already built) under a label to a page.
    void Agregar(TTabSheet* Pagina, const QString& Etiqueta, QWidget* Control);
    // A grid of a dependent table on a page: columns by field and title.
    TXOQDBGrid* Rejilla(TTabSheet* Pagina, const QString& Nombre, TDataSource* Fuente,
                        const QList<QPair<QString, QString>>& Columnas);
    // The controls built, by field.
    const QHash<QString, QWidget*>& Controles() const { return m_controles; }
    // The list source of a look-up's table (see TTipoCampoFicha::Consulta).
    std::function<TDataSource*(const QString& Tabla)> FuenteConsulta;

private:
    QWidget* Control(TTabSheet* Pagina, const TCampoFicha& Campo);
    TPageControl* m_paginas;
    TDataSource* m_fuente;
    QHash<QString, QWidget*> m_controles;
};
