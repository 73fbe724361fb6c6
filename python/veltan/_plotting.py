"""Matplotlib helpers; matplotlib is imported only when a picture is drawn."""


def axes(ax=None):
    """The axes to draw on: the given ones, or new axes of a new figure."""
    if ax is not None:
        return ax
    import matplotlib.pyplot as plt

    _, ax = plt.subplots()
    return ax


def figure_axes(rows):
    import matplotlib.pyplot as plt

    fig, axs = plt.subplots(rows, 1, sharex=True)
    return fig, axs
