#pragma once
// The analysis groups and contact persons of a customer or a potential customer: rows of the
// general tables GRANTAB and CONTACTO that hang on the logical table name and the code as
// text, a grid of each on the window's pages, the group search on a double-click and the
// contact-persons window for the record.

#include <QObject>
#include <QString>
#include <functional>

class QPushButton;
class TConstructorFicha;
class TForm;
class TTabSheet;
class TXOQDBGrid;
class TXOQTable;

// Opens a general master modally after the access check for its title and reads the
// window's tables again afterwards.
void AbrirMaestroGeneralModal(TForm* Ventana, const QString& Clase, const QString& Titulo);

// Posts, each in its own transaction, the rows of the tables still in edit (before the user
// turns to another page); false when one is refused or fails (the reason has been shown).
bool GrabarTablasPendientes(std::initializer_list<TXOQTable*> Tablas);

class TGruposContactosCliente : public QObject
{
    Q_OBJECT
public:
    // NombreTabla: "CLIENTE" or "OBJTVPOT"; PerfilGA: the group profile of its searches;
    // Codigo: the current record's code (0 when none).
    TGruposContactosCliente(TForm* Ventana, const QString& NombreTabla, const QString& PerfilGA,
                            std::function<qint64()> Codigo);

    TXOQTable* GATablas = nullptr;
    TXOQTable* Contacto = nullptr;
    TXOQDBGrid* DBGridGA = nullptr;
    TXOQDBGrid* DBGridContacto = nullptr;
    QPushButton* pbUsuarios_OtrasPersonasContacto = nullptr;

    // The group search with its condition: the chosen row's key values, null when none (the
    // framework's search unless replaced).
    std::function<QVariant(const QString& Filtro)> BuscarGrupo;

    void ConstruirGrupos(TConstructorFicha& Ficha, TTabSheet* Pagina);
    void ConstruirContactos(TConstructorFicha& Ficha, TTabSheet* Pagina);
    // Both tables restricted to the current record.
    void Restringir();
    // The group of the current row chosen in the search (the row goes into edit first).
    void BuscarGrupoAnalisis();
    // The contact-persons window on the record, modal, after the access check.
    void AbrirContactos();

private:
    TXOQTable* Tabla(const QString& Nombre, const QString& Tabla);

    TForm* m_ventana;
    QString m_nombreTabla;
    QString m_perfil;
    std::function<qint64()> m_codigo;
};
