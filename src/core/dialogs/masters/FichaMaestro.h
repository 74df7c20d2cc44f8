#pragma once
// Building the pages of a record window whose fields are data-aware controls: one row per
// field (label and control) on a page of the window's page control, each control named
// "Edit" + field and bound to the window's data source; and a grid of a table that hangs on
// the record.

#include <QHash>
#include <QString>
#include <QStringList>

class QWidget;
class TDBEdit;
class TDataSource;
class TPageControl;
class TTabSheet;
class TXOQDBGrid;

enum class TTipoCampoFicha { Texto, Lista, ListaAbierta, Memo, Fecha, SoloLectura };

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

private:
    QWidget* Control(TTabSheet* Pagina, const TCampoFicha& Campo);
    TPageControl* m_paginas;
    TDataSource* m_fuente;
    QHash<QString, QWidget*> m_controles;
};
